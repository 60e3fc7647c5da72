// The two token streams of ".x" files, text and binary, and the one parser that builds the tree.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/d3dx/ByteReader.h"
#include "platform/d3dx/XFile.h"

namespace plat {

namespace {

// Turns the bytes of a .x file into a tree of objects and hands their values out with checks.
// ReadXFile checks the header, inflates a compressed body and picks the text or the binary lexer;
// XParser pulls tokens from either one and builds the tree by recursion, dropping what the filter
// does not want. Tokens are views into the body, which must stay alive until parsing ends, while
// the tree holds copies. Errors travel up as false with a reason, to which the parser adds the
// place and ReadXFile the file's name. XValueReader works later, on one finished object.
constexpr size_t X_HEADER_BYTES = 16;

// The templates every reader knows, so files use them without declaring them.
constexpr std::string_view STANDARD_TEMPLATES[] = {"Animation",
                                                   "AnimationKey",
                                                   "AnimationOptions",
                                                   "AnimationSet",
                                                   "AnimTicksPerSecond",
                                                   "Boolean",
                                                   "Boolean2d",
                                                   "ColorRGB",
                                                   "ColorRGBA",
                                                   "CompressedAnimationSet",
                                                   "Coords2d",
                                                   "DeclData",
                                                   "EffectDWord",
                                                   "EffectFloats",
                                                   "EffectInstance",
                                                   "EffectParamDWord",
                                                   "EffectParamFloats",
                                                   "EffectParamString",
                                                   "EffectString",
                                                   "ExternalVisual",
                                                   "FaceAdjacency",
                                                   "FloatKeys",
                                                   "Frame",
                                                   "FrameTransformMatrix",
                                                   "FVFData",
                                                   "Guid",
                                                   "Header",
                                                   "IndexedColor",
                                                   "InlineData",
                                                   "Material",
                                                   "MaterialWrap",
                                                   "Matrix4x4",
                                                   "Mesh",
                                                   "MeshFace",
                                                   "MeshFaceWraps",
                                                   "MeshMaterialList",
                                                   "MeshNormals",
                                                   "MeshTextureCoords",
                                                   "MeshVertexColors",
                                                   "Patch",
                                                   "PatchMesh",
                                                   "PatchMesh9",
                                                   "PMAttributeRange",
                                                   "PMInfo",
                                                   "PMVSplitRecord",
                                                   "ProgressiveMesh",
                                                   "PropertyBag",
                                                   "RightHanded",
                                                   "SkinWeights",
                                                   "StringProperty",
                                                   "TextureFilename",
                                                   "TimedFloatKeys",
                                                   "Url",
                                                   "Vector",
                                                   "VertexDuplicationIndices",
                                                   "VertexElement",
                                                   "XSkinMeshHeader"};

// Both lexers speak in these kinds, but not in all of them: the text lexer passes over separators
// and has no lists, and the binary lexer gives floats only as lists.
enum class TokenKind {
    End,
    Name,
    String,
    Integer,
    Float,
    IntegerList,
    FloatList,
    OpenBrace,
    CloseBrace,
    Separator,
    Guid,
    Template,
    Other, // what only template declarations hold
};

// One token is reused from call to call and each kind fills only its own members, so kind has to
// be read first; the others may still hold an earlier token's data.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    int64_t iInteger = 0;
    double fFloat = 0.0;
    std::span<const std::byte> list; // of uint32 or of floats, checked to be whole
};

// Plain ranges, so the answer does not depend on the locale and a negative char is simply no
// letter.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Digits, '-' and '.' continue a name but cannot start one: "Arm-L.01" is one name.
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An exponent only continues a number, so a word such as "emissiveColor" or "E1" is a name.
bool IsNumberStart(char c) {
    return IsDigit(c) || c == '-' || c == '+' || c == '.';
}

// Keeps a view of the text and a position in it. When Next returns false, GetError holds the
// reason and Where the line reached.
class TextLexer {
public:
    explicit TextLexer(std::string_view sText) : m_sText(sText) {}

    bool Next(Token *pToken);
    // The bracket in front matters: Refuse in ReadXFile looks for it to join the place to the
    // file's name.
    std::string Where() const { return "(" + std::to_string(m_iLine) + ")"; }
    const std::string &GetError() const { return m_sError; }

private:
    void SkipSpaceAndComments();
    bool ReadNumber(Token *pToken);
    bool ReadUntil(char cEnd, const char *szWhat, Token *pToken);
    bool Fail(std::string sReason) {
        m_sError = std::move(sReason);
        return false;
    }

    std::string_view m_sText;
    size_t m_uPos = 0;
    int m_iLine = 1;
    std::string m_sError;
};

// Separators carry nothing that the tree keeps, and exporters differ in them (";;", ",", none
// before a closing brace), so the text lexer passes over them with the spaces: most of a mesh
// file is separators.
void TextLexer::SkipSpaceAndComments() {
    while (m_uPos < m_sText.size()) {
        const char c = m_sText[m_uPos];
        if (c == '\n') {
            m_iLine++;
            m_uPos++;
        } else if (c == ' ' || c == ';' || c == ',' || c == '\t' || c == '\r' || c == '\f' ||
                   c == '\v') {
            m_uPos++;
        } else if (c == '#' || (c == '/' && m_sText.substr(m_uPos, 2) == "//")) {
            const size_t uEnd = m_sText.find('\n', m_uPos);
            // Stops on the newline and not behind it, so that the next turn counts the line.
            m_uPos = uEnd == std::string_view::npos ? m_sText.size() : uEnd;
        } else {
            return;
        }
    }
}

// Works in two steps: a loose scan finds where the number ends, then from_chars judges exactly
// that stretch. "1.2.3" is scanned whole and refused, because from_chars stops after "1.2".
bool TextLexer::ReadNumber(Token *pToken) {
    const size_t uStart = m_uPos;
    const char *p = m_sText.data() + m_uPos;
    const char *const pEnd = m_sText.data() + m_sText.size();
    // The bound is needed because a string_view has no terminator to stop at.
    const auto IsSignAt = [&](const char *q) { return q < pEnd && (*q == '-' || *q == '+'); };
    p += IsSignAt(p) ? 1 : 0;
    bool bFloat = false, bExponent = false;
    for (; p < pEnd; p++) {
        if (IsDigit(*p)) {
            continue;
        }
        if (*p == '.') {
            bFloat = true;
        } else if ((*p == 'e' || *p == 'E') && !bExponent) {
            bFloat = bExponent = true;
            // Moves onto the sign of the exponent, and the loop's own step then passes it: in
            // "1e-5" p goes from 'e' to '-' and on to '5'. A second 'e' ends the number.
            p += IsSignAt(p + 1) ? 1 : 0;
        } else {
            break;
        }
    }
    m_uPos = static_cast<size_t>(p - m_sText.data());
    const char *pFirst = m_sText.data() + uStart;
    const char *pLast = m_sText.data() + m_uPos;
    // from_chars takes a leading '-' but no '+'.
    if (*pFirst == '+') {
        pFirst++;
    }
    std::from_chars_result result;
    // A point or an exponent makes a float, so "1" becomes an integer even where a float is meant;
    // XValueReader::Take allows for that.
    if (bFloat) {
        pToken->kind = TokenKind::Float;
        result = std::from_chars(pFirst, pLast, pToken->fFloat);
    } else {
        pToken->kind = TokenKind::Integer;
        result = std::from_chars(pFirst, pLast, pToken->iInteger);
    }
    // The error code also covers values out of range, such as an integer that does not fit 64
    // bits.
    if (result.ec != std::errc() || result.ptr != pLast) {
        return Fail("a bad number '" + std::string(m_sText.substr(uStart, m_uPos - uStart)) + "'");
    }
    return true;
}

// Expects m_uPos on the opening character and leaves it behind the closing one; the text is what
// lies between. There are no escapes, so the next cEnd ends it.
bool TextLexer::ReadUntil(char cEnd, const char *szWhat, Token *pToken) {
    const size_t uEnd = m_sText.find(cEnd, m_uPos + 1);
    if (uEnd == std::string_view::npos) {
        return Fail(std::string("an unclosed ") + szWhat);
    }
    pToken->text = m_sText.substr(m_uPos + 1, uEnd - m_uPos - 1);
    // Strings and GUIDs may span lines, which SkipSpaceAndComments does not get to count.
    m_iLine += static_cast<int>(std::count(pToken->text.begin(), pToken->text.end(), '\n'));
    m_uPos = uEnd + 1;
    return true;
}

bool TextLexer::Next(Token *pToken) {
    SkipSpaceAndComments();
    if (m_uPos >= m_sText.size()) {
        pToken->kind = TokenKind::End;
        return true;
    }
    const char c = m_sText[m_uPos];
    switch (c) {
    case '{':
    case '}':
    case '[':
    case ']':
        // Square brackets belong to array members in template declarations; ParseObject refuses
        // them inside an object.
        pToken->kind = c == '{'   ? TokenKind::OpenBrace
                       : c == '}' ? TokenKind::CloseBrace
                                  : TokenKind::Other;
        m_uPos++;
        return true;
    case '"':
        pToken->kind = TokenKind::String;
        return ReadUntil('"', "string", pToken);
    case '<':
        pToken->kind = TokenKind::Guid;
        return ReadUntil('>', "GUID", pToken);
    default:
        break;
    }
    // Has to come before the number test, since '.' also starts a number.
    if (c == '.' && m_sText.substr(m_uPos, 3) == "...") {
        pToken->kind = TokenKind::Other;
        m_uPos += 3;
        return true;
    }
    if (IsNumberStart(c)) {
        return ReadNumber(pToken);
    }
    if (!IsNameStart(c)) {
        return Fail(std::string("an unexpected character '") + c + "'");
    }
    const size_t uStart = m_uPos;
    while (m_uPos < m_sText.size() && IsNameChar(m_sText[m_uPos])) {
        m_uPos++;
    }
    pToken->text = m_sText.substr(uStart, m_uPos - uStart);
    // Only this exact lower-case word opens a declaration; "Template" is an ordinary name.
    pToken->kind = pToken->text == "template" ? TokenKind::Template : TokenKind::Name;
    return true;
}

// Some of these serve only as ends of ranges: Next passes 12 to 18 and 40 to 53 on as Other.
enum BinaryToken : uint16_t {
    TOKEN_NAME = 1,
    TOKEN_STRING = 2,
    TOKEN_INTEGER = 3,
    TOKEN_GUID = 5,
    TOKEN_INTEGER_LIST = 6,
    TOKEN_FLOAT_LIST = 7,
    TOKEN_OBRACE = 10,
    TOKEN_CBRACE = 11,
    TOKEN_OPAREN = 12,
    TOKEN_DOT = 18,
    TOKEN_COMMA = 19,
    TOKEN_SEMICOLON = 20,
    TOKEN_TEMPLATE = 31,
    TOKEN_WORD = 40,
    TOKEN_ARRAY = 52,
    TOKEN_LAST_TYPE = 53,
};

constexpr size_t GUID_BYTES = 16;

// Gives the same tokens from the binary form. The size of a float comes from the file's header, as
// a float list does not state it.
class BinaryLexer {
public:
    BinaryLexer(std::span<const std::byte> body, bool bDoubleFloats)
        : m_Reader(body), m_uFloatBytes(bDoubleFloats ? 8 : 4) {}

    bool Next(Token *pToken);
    std::string Where() const { return "(byte " + std::to_string(m_uTokenStart) + ")"; }
    const std::string &GetError() const { return m_sError; }

private:
    bool ReadCounted(size_t uItemBytes, std::span<const std::byte> *pBytes);
    bool Fail(std::string sReason) {
        m_sError = std::move(sReason);
        return false;
    }

    ByteReader m_Reader;
    size_t m_uFloatBytes;
    size_t m_uTokenStart = 0;
    std::string m_sError;
};

// Reads a 32-bit count and takes that many items. The remaining bytes are divided, not the count
// multiplied, so a huge count cannot overflow: with a 32-bit size_t, 0x40000001 items of 4 bytes
// would wrap to 4 bytes. After the check the bytes are known to be there.
bool BinaryLexer::ReadCounted(size_t uItemBytes, std::span<const std::byte> *pBytes) {
    uint32_t uCount;
    if (!m_Reader.Read(&uCount) || uCount > m_Reader.GetRemaining() / uItemBytes) {
        return Fail("a token's count is larger than the file");
    }
    m_Reader.Take(uCount * uItemBytes, pBytes);
    return true;
}

bool BinaryLexer::Next(Token *pToken) {
    // Noted before the token is read, so an error points at its start. The header is added to make
    // it an offset in the file; for a compressed file it counts in the inflated data.
    m_uTokenStart = X_HEADER_BYTES + m_Reader.GetOffset();
    uint16_t uToken;
    if (m_Reader.IsAtEnd()) {
        pToken->kind = TokenKind::End;
        return true;
    }
    // At least one byte is left here, so a failure means that half a token ends the data.
    if (!m_Reader.Read(&uToken)) {
        return Fail("a token is cut short");
    }
    std::span<const std::byte> bytes;
    switch (uToken) {
    case TOKEN_NAME:
    case TOKEN_STRING: {
        pToken->kind = uToken == TOKEN_NAME ? TokenKind::Name : TokenKind::String;
        if (!ReadCounted(1, &bytes)) {
            return false;
        }
        pToken->text = {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
        uint16_t uTerminator;
        // Only strings carry this two-byte separator. It is consumed with them, so the parser does
        // not see it.
        if (uToken == TOKEN_STRING &&
            (!m_Reader.Read(&uTerminator) ||
             (uTerminator != TOKEN_COMMA && uTerminator != TOKEN_SEMICOLON))) {
            return Fail("a string lacks its separator");
        }
        return true;
    }
    case TOKEN_INTEGER: {
        uint32_t uValue;
        pToken->kind = TokenKind::Integer;
        pToken->iInteger = 0;
        if (!m_Reader.Read(&uValue)) {
            return Fail("an integer is cut short");
        }
        // Widened from unsigned, so 0xffffffff stays 4294967295 and does not turn into -1.
        pToken->iInteger = uValue;
        return true;
    }
    case TOKEN_GUID:
        pToken->kind = TokenKind::Guid;
        // The GUID's bytes are passed over; the token tells only that one was there.
        return m_Reader.Skip(GUID_BYTES) || Fail("a GUID is cut short");
    case TOKEN_INTEGER_LIST:
        pToken->kind = TokenKind::IntegerList;
        return ReadCounted(4, &pToken->list);
    case TOKEN_FLOAT_LIST:
        pToken->kind = TokenKind::FloatList;
        return ReadCounted(m_uFloatBytes, &pToken->list);
    case TOKEN_OBRACE:
        pToken->kind = TokenKind::OpenBrace;
        return true;
    case TOKEN_CBRACE:
        pToken->kind = TokenKind::CloseBrace;
        return true;
    case TOKEN_COMMA:
    case TOKEN_SEMICOLON:
        pToken->kind = TokenKind::Separator;
        return true;
    case TOKEN_TEMPLATE:
        pToken->kind = TokenKind::Template;
        return true;
    default:
        // Brackets, the dot and the type words occur inside template declarations, where
        // SkipTemplate passes over them.
        if ((uToken >= TOKEN_OPAREN && uToken <= TOKEN_DOT) ||
            (uToken >= TOKEN_WORD && uToken <= TOKEN_LAST_TYPE)) {
            pToken->kind = TokenKind::Other;
            return true;
        }
        return Fail("an unknown token " + std::to_string(uToken));
    }
}

// A recursive descent parser over either lexer. It keeps references to the lexer, the tree and the
// filter, all of which must outlive it. A method that returns false has already left the reason in
// m_sError, so callers just return false as well.
template <typename Lexer>
class XParser {
public:
    XParser(Lexer &lexer, XFileTree &tree, size_t uFloatBytes, const XTreeFilter &filter)
        : m_Lexer(lexer), m_Tree(tree), m_uFloatBytes(uFloatBytes), m_Filter(filter) {}

    bool ParseFile();
    const std::string &GetError() const { return m_sError; }

private:
    bool Next(Token *pToken) { return m_Lexer.Next(pToken) || Fail(m_Lexer.GetError()); }
    bool Fail(const std::string &sReason) {
        // The place is where the lexer stands now, so Fail has to be called before another token
        // is read.
        m_sError = m_Lexer.Where() + ": " + sReason;
        return false;
    }
    std::optional<std::string_view> FindTemplate(std::string_view sName) const;
    bool SkipTemplate();
    bool OpenObject(std::string_view sTemplate, XData &data, int iDepth);
    bool ParseObject(std::string_view sTemplate, XData &data, int iDepth);
    bool ParseKeptObject(std::string_view sTemplate, std::vector<XData> &objects, int iDepth);
    bool Keeps(const XData &data) const;
    bool ParseReference(XData &data);
    void AppendList(const Token &token, XData &data) const;

    Lexer &m_Lexer;
    XFileTree &m_Tree;
    size_t m_uFloatBytes;
    const XTreeFilter &m_Filter;
    std::string m_sError;
};

template <typename Lexer>
bool XParser<Lexer>::ParseFile() {
    Token token;
    while (Next(&token)) {
        switch (token.kind) {
        case TokenKind::End:
            // Only here may the data end; a file with no objects gives an empty tree.
            return true;
        case TokenKind::Template:
            if (!SkipTemplate()) {
                return false;
            }
            break;
        case TokenKind::Name:
            if (!ParseKeptObject(token.text, m_Tree.objects, 1)) {
                return false;
            }
            break;
        case TokenKind::Separator:
            break;
        case TokenKind::OpenBrace:
            return Fail("an object without a template");
        default:
            return Fail("a value outside any object");
        }
    }
    // Reached only when Next failed, which has set the error.
    return false;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values, so each char goes through unsigned char.
        // Ranges of different length are not equal, so a prefix does not match.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Exporters spell the standard names in their own case ("TextureFileName"); the tree keeps the
// standard spelling, so readers compare names exactly.
template <typename Lexer>
std::optional<std::string_view> XParser<Lexer>::FindTemplate(std::string_view sName) const {
    // The standard names come first, so a file that declares its own "mesh" still gets "Mesh" in
    // the tree.
    for (const std::string_view sStandard : STANDARD_TEMPLATES) {
        if (EqualsNoCase(sStandard, sName)) {
            return sStandard;
        }
    }
    for (const std::string &sDeclared : m_Tree.declaredTemplates) {
        if (EqualsNoCase(sDeclared, sName)) {
            // The view points into declaredTemplates and may dangle once another template is
            // declared; OpenObject copies it at once.
            return sDeclared;
        }
    }
    return std::nullopt;
}

template <typename Lexer>
bool XParser<Lexer>::SkipTemplate() {
    Token token;
    if (!Next(&token)) {
        return false;
    }
    if (token.kind != TokenKind::Name) {
        return Fail("a template without a name");
    }
    // Registered as it is met, so a template has to be declared ahead of the first object that
    // uses it. A repeated declaration does no harm, as the first match wins.
    m_Tree.declaredTemplates.emplace_back(token.text);
    if (!Next(&token)) {
        return false;
    }
    if (token.kind != TokenKind::OpenBrace) {
        return Fail("a '{' should follow template " + m_Tree.declaredTemplates.back());
    }
    // Only braces are counted and the members are ignored, though what the lexer cannot read still
    // fails.
    for (int iDepth = 1; iDepth > 0;) {
        if (!Next(&token)) {
            return false;
        }
        // Without this the loop would never end, since the lexer goes on returning End with the
        // depth above 0.
        if (token.kind == TokenKind::End) {
            return Fail("template " + m_Tree.declaredTemplates.back() + " is not closed");
        }
        iDepth += token.kind == TokenKind::OpenBrace    ? 1
                  : token.kind == TokenKind::CloseBrace ? -1
                                                        : 0;
    }
    return true;
}

// Unpacks a list into single values, so that readers cannot tell it from separate numbers: 12
// bytes of integers become three values. The lexer has made sure that the list holds whole items,
// so the steps stay in bounds.
template <typename Lexer>
void XParser<Lexer>::AppendList(const Token &token, XData &data) const {
    const std::span<const std::byte> list = token.list;
    XValue value;
    if (token.kind == TokenKind::IntegerList) {
        for (size_t i = 0; i < list.size(); i += 4) {
            value.iInteger = PeekField<uint32_t>(list, i);
            data.values.push_back(value);
        }
        return;
    }
    value.kind = XValueKind::Float;
    for (size_t i = 0; i < list.size(); i += m_uFloatBytes) {
        // The float size set for the parser must be the one the lexer measured the list with, or
        // the steps would not fit it.
        value.fFloat = m_uFloatBytes == 8 ? PeekField<double>(list, i) : PeekField<float>(list, i);
        data.values.push_back(value);
    }
}

template <typename Lexer>
bool XParser<Lexer>::ParseReference(XData &data) {
    // The child keeps its empty template, which is what marks it as a reference.
    XData &reference = data.children.emplace_back();
    Token token;
    if (!Next(&token)) {
        return false;
    }
    // The '{' has been consumed already. A name, a GUID or both may follow, and only the name is
    // kept.
    if (token.kind == TokenKind::Name) {
        reference.sName = token.text;
        if (!Next(&token)) {
            return false;
        }
    }
    if (token.kind == TokenKind::Guid && !Next(&token)) {
        return false;
    }
    return token.kind == TokenKind::CloseBrace || Fail("a reference is not closed");
}

// An object the reader does not need is read whole, so that its errors still count, then let go
// at once: a file's animations or effect parameters take no memory while its mesh is read.
template <typename Lexer>
bool XParser<Lexer>::ParseKeptObject(std::string_view sTemplate, std::vector<XData> &objects,
                                     int iDepth) {
    // Parsed in place at the end of the list, so a kept object is not moved afterwards. The
    // reference stays good meanwhile, as nested objects go into the object's own children and not
    // into this list.
    if (!ParseObject(sTemplate, objects.emplace_back(), iDepth)) {
        return false;
    }
    if (!Keeps(objects.back())) {
        // The children go with the object, even those whose template the filter names. A filter
        // that wants meshes inside frames must therefore name "Frame" as well.
        objects.pop_back();
    }
    return true;
}

template <typename Lexer>
bool XParser<Lexer>::Keeps(const XData &data) const {
    if (m_Filter.templates.empty()) {
        return true;
    }
    // An exact comparison is enough because OpenObject has put the standard spelling in place.
    if (std::ranges::find(m_Filter.templates, data.sTemplate) == m_Filter.templates.end()) {
        return false;
    }
    // The children were filtered before their parent, so a chain of empty frames disappears from
    // the inside out. A reference has no template and does not count, so a frame that holds
    // nothing but references is dropped.
    const auto IsPlaced = [](const XData &child) {
        return child.sTemplate == "Mesh" || child.sTemplate == "Frame";
    };
    return !m_Filter.bDropEmptyFrames || data.sTemplate != "Frame" ||
           std::ranges::any_of(data.children, IsPlaced);
}

template <typename Lexer>
bool XParser<Lexer>::OpenObject(std::string_view sTemplate, XData &data, int iDepth) {
    // Bounds the recursion, so deep nesting in a file cannot use up the stack. Top-level objects
    // have depth 1; depth 64 passes and 65 is refused.
    if (iDepth > MAX_X_DEPTH) {
        return Fail("objects are nested deeper than " + std::to_string(MAX_X_DEPTH));
    }
    // The file's own spelling stands here for the error messages until the lookup replaces it.
    data.sTemplate = sTemplate;
    Token token;
    if (!Next(&token)) {
        return false;
    }
    // The object's name is optional; a brace may follow the template directly.
    if (token.kind == TokenKind::Name) {
        data.sName = token.text;
        if (!Next(&token)) {
            return false;
        }
    }
    if (token.kind != TokenKind::OpenBrace) {
        return Fail("a '{' should follow " + data.sTemplate);
    }
    // Looked up only after the brace, so a stray word among the values is reported as lacking its
    // '{' and not as a missing template.
    const std::optional<std::string_view> sKnown = FindTemplate(data.sTemplate);
    if (!sKnown) {
        return Fail("the template " + data.sTemplate + " is missing");
    }
    data.sTemplate = *sKnown;
    return true;
}

// Reads up to and including the object's closing brace. Values, strings and children go to
// separate lists, so the order between a value and a child is not kept.
template <typename Lexer>
bool XParser<Lexer>::ParseObject(std::string_view sTemplate, XData &data, int iDepth) {
    if (!OpenObject(sTemplate, data, iDepth)) {
        return false;
    }
    Token token;
    XValue value;
    while (Next(&token)) {
        switch (token.kind) {
        case TokenKind::End:
            return Fail(data.sTemplate + " " + data.sName + " is not closed");
        case TokenKind::CloseBrace:
            return true;
        case TokenKind::Integer:
            value.kind = XValueKind::Integer;
            value.iInteger = token.iInteger;
            data.values.push_back(value);
            break;
        case TokenKind::Float:
            value.kind = XValueKind::Float;
            value.fFloat = token.fFloat;
            data.values.push_back(value);
            break;
        case TokenKind::String:
            value.kind = XValueKind::String;
            // Taken before the string is added, so it is the string's own index: 0 for the first.
            value.uString = static_cast<uint32_t>(data.strings.size());
            data.strings.emplace_back(token.text);
            data.values.push_back(value);
            break;
        case TokenKind::IntegerList:
        case TokenKind::FloatList:
            AppendList(token, data);
            break;
        case TokenKind::Separator:
        case TokenKind::Guid:
            // A GUID here identifies the object itself, and the tree does not keep it.
            break;
        case TokenKind::Name:
            // A bare word inside an object always opens a nested one, since string values are
            // quoted in the text form and have their own token in the binary one.
            if (!ParseKeptObject(token.text, data.children, iDepth + 1)) {
                return false;
            }
            break;
        case TokenKind::OpenBrace:
            // A brace with no template in front holds a reference to another object.
            if (!ParseReference(data)) {
                return false;
            }
            break;
        default:
            // Takes in the tokens that belong to declarations, so a template cannot be declared
            // inside an object.
            return Fail("an unexpected token in " + data.sTemplate + " " + data.sName);
        }
    }
    return false;
}

// The form is four characters, padded with a space where the word is shorter, and is compared
// exactly.
std::optional<XFormat> ReadFormat(std::string_view sFormat) {
    if (sFormat == "txt ") {
        return XFormat::Text;
    }
    if (sFormat == "bin ") {
        return XFormat::Binary;
    }
    if (sFormat == "tzip") {
        return XFormat::CompressedText;
    }
    if (sFormat == "bzip") {
        return XFormat::CompressedBinary;
    }
    return std::nullopt;
}

template <typename Lexer>
bool Parse(Lexer &lexer, XFileTree &tree, const XTreeFilter &filter, std::string *psError) {
    // The tree's bDoubleFloats must be set before this call, as the parser takes its float size
    // from it.
    XParser<Lexer> parser(lexer, tree, tree.bDoubleFloats ? 8 : 4, filter);
    if (!parser.ParseFile()) {
        *psError = parser.GetError();
        return false;
    }
    return true;
}

// Goes depth first: an object, then everything inside it, then its next sibling. References are
// passed over because they carry the name of their target and would be found in its place. The
// pointer leads into the tree and lasts only while the tree is neither changed nor destroyed.
const XData *FindIn(const std::vector<XData> &objects, const std::string &sName) {
    for (const XData &data : objects) {
        if (!data.IsReference() && data.sName == sName) {
            return &data;
        }
        if (const XData *pFound = FindIn(data.children, sName)) {
            return pFound;
        }
    }
    return nullptr;
}

} // namespace

const XData *XFileTree::FindByName(const std::string &sName) const {
    return FindIn(objects, sName);
}

std::optional<XFileTree> ReadXFile(std::span<const char> file, const char *szName,
                                   std::string *psError, const XTreeFilter &filter) {
    // A reason from the parser starts with its place in brackets and follows the name directly, as
    // in "a.x(12): ..."; other reasons get a colon first.
    const auto Refuse = [&](const std::string &sReason) {
        *psError = szName + (sReason[0] == '(' ? sReason : ": " + sReason);
        return std::nullopt;
    };
    if (file.size() > MAX_X_FILE_BYTES) {
        return Refuse("the file is too large");
    }
    // The length is limited to the file's own, so the view of a shorter file stays inside it until
    // the next test refuses it.
    const std::string_view sHeader(file.data(), std::min(file.size(), X_HEADER_BYTES));
    if (sHeader.size() < X_HEADER_BYTES || !sHeader.starts_with("xof 03")) {
        return Refuse("not a .x file");
    }
    XFileTree tree;
    // In "xof 0302txt 0032" the form is at 8 to 11 and the float size at 12 to 15; the last two
    // digits of the version are not checked.
    const std::optional<XFormat> format = ReadFormat(sHeader.substr(8, 4));
    if (!format) {
        return Refuse("an unknown form of .x file");
    }
    tree.format = *format;
    if (sHeader.substr(12, 4) != "0032" && sHeader.substr(12, 4) != "0064") {
        return Refuse("an unknown float size");
    }
    tree.bDoubleFloats = sHeader.substr(12, 4) == "0064";

    std::string_view sBody(file.data() + X_HEADER_BYTES, file.size() - X_HEADER_BYTES);
    // Declared outside the block because sBody becomes a view of it and is read until parsing
    // ends.
    std::optional<std::string> inflated;
    if (tree.format == XFormat::CompressedText || tree.format == XFormat::CompressedBinary) {
        std::string sError;
        inflated = InflateMsZip(std::span(sBody), MAX_X_INFLATED_BYTES, &sError);
        if (!inflated) {
            return Refuse(sError);
        }
        sBody = *inflated;
    }
    std::string sError;
    bool bParsed;
    if (tree.format == XFormat::Text || tree.format == XFormat::CompressedText) {
        // In the text form the float size changes nothing, since numbers are read as doubles
        // either way.
        TextLexer lexer(sBody);
        bParsed = Parse(lexer, tree, filter, &sError);
    } else {
        BinaryLexer lexer(std::as_bytes(std::span(sBody)), tree.bDoubleFloats);
        bParsed = Parse(lexer, tree, filter, &sError);
    }
    if (!bParsed) {
        return Refuse(sError);
    }
    return tree;
}

// Keeps only references to the object, the file name and the error string, so all three must
// outlive the reader.
XValueReader::XValueReader(const XData &data, const char *szFile, std::string *psError)
    : m_Data(data), m_szFile(szFile), m_psError(psError) {}

bool XValueReader::Fail(const std::string &sReason) {
    // Only the first failure is written; later ones merely follow from it and would hide the
    // cause.
    if (!m_bFailed) {
        *m_psError = std::string(m_szFile) + ": " + m_Data.sTemplate +
                     (m_Data.sName.empty() ? "" : " " + m_Data.sName) + ": " + sReason;
    }
    m_bFailed = true;
    return false;
}

// The one way to a value for all the read methods. It moves on only when the value is there and of
// a fitting kind; otherwise it records the failure and returns null.
const XValue *XValueReader::Take(XValueKind kind) {
    if (m_bFailed) {
        return nullptr;
    }
    if (m_uNext >= m_Data.values.size()) {
        Fail("the data ends early");
        return nullptr;
    }
    const XValue &value = m_Data.values[m_uNext];
    // A whole number stands for a float, as "1" does in text files.
    if (value.kind != kind && !(kind == XValueKind::Float && value.kind == XValueKind::Integer)) {
        Fail(kind == XValueKind::String ? "a number where a string should be"
                                        : "a value of the wrong kind");
        return nullptr;
    }
    m_uNext++;
    return &value;
}

bool XValueReader::ReadInteger(uint32_t *puValue) {
    const XValue *pValue = Take(XValueKind::Integer);
    if (!pValue) {
        return false;
    }
    // Text files can hold negative or longer integers, as the tree stores 64 bits: 4294967295
    // passes, -1 and 4294967296 are refused.
    if (pValue->iInteger < 0 || pValue->iInteger > UINT32_MAX) {
        return Fail("the integer " + std::to_string(pValue->iInteger) + " is out of range");
    }
    *puValue = static_cast<uint32_t>(pValue->iInteger);
    return true;
}

bool XValueReader::ReadFloat(float *pfValue) {
    const XValue *pValue = Take(XValueKind::Float);
    if (!pValue) {
        return false;
    }
    // The kind tells which member of the union is filled, so a whole number has to be converted
    // from iInteger.
    const double fValue = pValue->kind == XValueKind::Integer
                              ? static_cast<double>(pValue->iInteger)
                              : pValue->fFloat;
    // A finite value such as 1e39 would not survive the narrowing, so it is refused. Infinities
    // and NaN are not finite and pass on as they are.
    if (std::isfinite(fValue) && std::abs(fValue) > std::numeric_limits<float>::max()) {
        return Fail("a number too large for a float");
    }
    *pfValue = static_cast<float>(fValue);
    return true;
}

// When a read fails, the floats before it have already been written and the rest are left alone.
bool XValueReader::ReadFloats(float *pfValues, int iCount) {
    for (int i = 0; i < iCount; i++) {
        if (!ReadFloat(&pfValues[i])) {
            return false;
        }
    }
    return true;
}

bool XValueReader::ReadString(std::string *psValue) {
    const XValue *pValue = Take(XValueKind::String);
    if (!pValue) {
        return false;
    }
    *psValue = m_Data.strings[pValue->uString];
    return true;
}

// Lets a caller size its arrays by the count. What remains is measured after the count itself is
// consumed: with 10 values left and 3 to an item, a count of 3 passes and 4 is refused. Dividing
// avoids the overflow that multiplying the count could cause; uValuesPerItem must not be zero.
bool XValueReader::ReadCount(const char *szWhat, size_t uValuesPerItem, uint32_t *puCount) {
    if (!ReadInteger(puCount)) {
        return false;
    }
    if (*puCount > GetRemaining() / uValuesPerItem) {
        return Fail(std::string("the ") + szWhat + " count " + std::to_string(*puCount) +
                    " is larger than its data");
    }
    return true;
}

} // namespace plat
