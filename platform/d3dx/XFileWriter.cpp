/*
 * Serialises a tree of objects into the body of a DirectX .x file, either as text or as binary
 * tokens, and puts the header in front at the end. The calls append to one string, m_sBody, so
 * call order is file order. In binary mode numbers are first held in two pending lists, so that
 * consecutive values of one type share a single list token; whatever must follow them calls Flush
 * first. Text mode leaves those lists empty and uses m_iDepth for indentation. Finish comes last,
 * since it writes out pending numbers and builds the result.
 */
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/d3dx/XFile.h"

namespace plat {

namespace {

// The underlying type is 16 bits because Token writes each of these as two bytes.
enum : uint16_t {
    TOKEN_NAME = 1,
    TOKEN_STRING = 2,
    TOKEN_GUID = 5,
    TOKEN_INTEGER_LIST = 6,
    TOKEN_FLOAT_LIST = 7,
    TOKEN_OBRACE = 10,
    TOKEN_CBRACE = 11,
    TOKEN_OBRACKET = 14,
    TOKEN_CBRACKET = 15,
    TOKEN_DOT = 18,
    TOKEN_SEMICOLON = 20,
    TOKEN_TEMPLATE = 31,
};

// The shortest text that reads back as the same float, always with a point so that it reads as
// a float.
void AppendFloat(float fValue, std::string *psText) {
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), fValue);
    const std::string_view sValue(text, result.ptr - text);
    *psText += sValue;
    // 1.0f comes out as "1" and needs the suffix. "0.5" and "1e+20" already read as floats, and
    // the 'n' catches "inf" and "nan", which must not get one.
    if (sValue.find_first_of(".en") == std::string_view::npos) {
        *psText += ".0";
    }
}

void AppendInteger(uint32_t uValue, std::string *psText) {
    *psText += std::to_string(uValue);
}

// "3D82AB44-62DA-11CF-AB39-0020AF71E433" as GUID bytes: the first three fields little-endian, the
// last eight as written.
bool ParseGuid(const char *szGuid, unsigned char bytes[16]) {
    unsigned int a, b, c, d[8];
    // The field widths keep b and c within 16 bits and each d within 8, so the narrowing below
    // loses nothing. All 11 conversions must succeed, otherwise bytes is left untouched.
    if (std::sscanf(szGuid, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &a, &b, &c, &d[0], &d[1],
                    &d[2], &d[3], &d[4], &d[5], &d[6], &d[7]) != 11) {
        return false;
    }
    // Copying the low bytes straight from memory gives little-endian fields on a little-endian
    // host: 3D82AB44 becomes 44 AB 82 3D.
    std::memcpy(bytes, &a, 4);
    std::memcpy(bytes + 4, &b, 2);
    std::memcpy(bytes + 6, &c, 2);
    for (int i = 0; i < 8; i++) {
        bytes[8 + i] = static_cast<unsigned char>(d[i]);
    }
    return true;
}

} // namespace

XWriter::XWriter(bool bBinary) : m_bBinary(bBinary) {}

void XWriter::Token(uint16_t uToken) {
    m_sBody.append(reinterpret_cast<const char *>(&uToken), 2);
}

void XWriter::Dword(uint32_t uValue) {
    m_sBody.append(reinterpret_cast<const char *>(&uValue), 4);
}

void XWriter::Name(const std::string &sName) {
    Token(TOKEN_NAME);
    Dword(static_cast<uint32_t>(sName.size()));
    m_sBody += sName;
}

void XWriter::Indent() {
    m_sBody.append(m_iDepth, ' ');
}

// At most one of the two lists is non-empty, because the array methods flush one type before
// queuing the other. The order of the two blocks therefore cannot reorder values. With nothing
// pending this writes nothing, so it can be called freely.
void XWriter::Flush() {
    if (!m_PendingIntegers.empty()) {
        Token(TOKEN_INTEGER_LIST);
        Dword(static_cast<uint32_t>(m_PendingIntegers.size()));
        m_sBody.append(reinterpret_cast<const char *>(m_PendingIntegers.data()),
                       m_PendingIntegers.size() * 4);
        m_PendingIntegers.clear();
    }
    if (!m_PendingFloats.empty()) {
        Token(TOKEN_FLOAT_LIST);
        Dword(static_cast<uint32_t>(m_PendingFloats.size()));
        m_sBody.append(reinterpret_cast<const char *>(m_PendingFloats.data()),
                       m_PendingFloats.size() * 4);
        m_PendingFloats.clear();
    }
}

// Declares an open template, one whose member list is just "[...]". The binary branch does not
// flush, so no numbers may be pending when it is called.
void XWriter::DeclareTemplate(const char *szName, const char *szGuid) {
    if (!m_bBinary) {
        m_sBody += std::string("template ") + szName + " {\n <" + szGuid + ">\n [...]\n}\n\n";
        return;
    }
    unsigned char guid[16] = {};
    ParseGuid(szGuid, guid);
    Token(TOKEN_TEMPLATE);
    Name(szName);
    Token(TOKEN_OBRACE);
    Token(TOKEN_GUID);
    m_sBody.append(reinterpret_cast<const char *>(guid), sizeof(guid));
    Token(TOKEN_OBRACKET);
    // The three dots are separate tokens, matching the "[...]" of the text form.
    for (int i = 0; i < 3; i++) {
        Token(TOKEN_DOT);
    }
    Token(TOKEN_CBRACKET);
    Token(TOKEN_CBRACE);
}

void XWriter::BeginObject(const char *szTemplate, const char *szName) {
    if (m_bBinary) {
        // Numbers queued for the enclosing object must be written before the nested object's name,
        // or they would end up inside it.
        Flush();
        Name(szTemplate);
        // An empty name marks an anonymous object, and no name token is written for it.
        if (*szName) {
            Name(szName);
        }
        Token(TOKEN_OBRACE);
    } else {
        Indent();
        m_sBody += szTemplate;
        if (*szName) {
            m_sBody += std::string(" ") + szName;
        }
        m_sBody += " {\n";
    }
    m_iDepth++;
}

void XWriter::EndObject() {
    // Lowered before Indent so that the closing brace lines up with the line that opened the
    // object.
    m_iDepth--;
    if (m_bBinary) {
        Flush();
        Token(TOKEN_CBRACE);
    } else {
        Indent();
        m_sBody += "}\n";
    }
}

void XWriter::Reference(const char *szName) {
    if (m_bBinary) {
        Flush();
        Token(TOKEN_OBRACE);
        Name(szName);
        Token(TOKEN_CBRACE);
    } else {
        Indent();
        m_sBody += std::string("{ ") + szName + " }\n";
    }
}

void XWriter::Integer(uint32_t uValue) {
    IntegerArray(std::span(&uValue, 1), 1);
}

void XWriter::Float(float fValue) {
    FloatArray(std::span(&fValue, 1), 1);
}

void XWriter::String(const std::string &sValue) {
    if (m_bBinary) {
        Flush();
        Token(TOKEN_STRING);
        Dword(static_cast<uint32_t>(sValue.size()));
        m_sBody += sValue;
        Token(TOKEN_SEMICOLON);
    } else {
        Indent();
        m_sBody += "\"" + sValue + "\";\n";
    }
}

// A single value ends with ';'; records of an array are separated by ',' and the array ends with
// ';', each record's members ending with ';' when it has more than one.
template <typename T, typename Append>
void AppendArray(std::span<const T> values, int iTuple, int iDepth, Append append,
                 std::string *psText) {
    // iTuple must not be zero. Values left over after the last full record are not written, and an
    // empty span writes nothing at all.
    const size_t uRecords = values.size() / iTuple;
    for (size_t uRecord = 0; uRecord < uRecords; uRecord++) {
        psText->append(iDepth, ' ');
        for (int i = 0; i < iTuple; i++) {
            append(values[uRecord * iTuple + i], psText);
            // With iTuple 2, the floats 1, 2, 3, 4 give "1.0;2.0;," and then "3.0;4.0;;".
            if (iTuple > 1) {
                *psText += ';';
            }
        }
        *psText += uRecord + 1 < uRecords ? ",\n" : ";\n";
    }
}

void XWriter::IntegerArray(std::span<const uint32_t> values, int iTuple) {
    if (m_bBinary) {
        // A change of type closes the pending list, which keeps values in call order. Binary lists
        // carry no record structure, so iTuple matters only for text.
        if (!m_PendingFloats.empty()) {
            Flush();
        }
        m_PendingIntegers.insert(m_PendingIntegers.end(), values.begin(), values.end());
        return;
    }
    if (values.size() == 1) {
        Indent();
        AppendInteger(values[0], &m_sBody);
        m_sBody += ";\n";
        return;
    }
    AppendArray(values, iTuple, m_iDepth, AppendInteger, &m_sBody);
}

void XWriter::FloatArray(std::span<const float> values, int iTuple) {
    if (m_bBinary) {
        if (!m_PendingIntegers.empty()) {
            Flush();
        }
        m_PendingFloats.insert(m_PendingFloats.end(), values.begin(), values.end());
        return;
    }
    if (values.size() == 1) {
        Indent();
        AppendFloat(values[0], &m_sBody);
        m_sBody += ";\n";
        return;
    }
    AppendArray(values, iTuple, m_iDepth, AppendFloat, &m_sBody);
}

// Writes each triangle as a face with its corner count, 3, in front. Corners 0, 1, 2, 2, 1, 3 give
// "3;0,1,2;," and "3;2,1,3;;" in text, and the integers 3, 0, 1, 2, 3, 2, 1, 3 in binary. The
// length should be a multiple of three, as the text separators rely on it to find the last face.
void XWriter::TriangleArray(std::span<const uint32_t> corners) {
    if (m_bBinary) {
        if (!m_PendingFloats.empty()) {
            Flush();
        }
        for (size_t i = 0; i + 2 < corners.size(); i += 3) {
            m_PendingIntegers.insert(m_PendingIntegers.end(),
                                     {3u, corners[i], corners[i + 1], corners[i + 2]});
        }
        return;
    }
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Indent();
        m_sBody += "3;";
        AppendInteger(corners[i], &m_sBody);
        m_sBody += ',';
        AppendInteger(corners[i + 1], &m_sBody);
        m_sBody += ',';
        AppendInteger(corners[i + 2], &m_sBody);
        m_sBody += i + 3 < corners.size() ? ";,\n" : ";;\n";
    }
}

// Writes a node and, recursively, everything below it. A reference is written by name only, and an
// object's own values all come before its children.
void XWriter::WriteObject(const XData &data) {
    if (data.IsReference()) {
        Reference(data.sName.c_str());
        return;
    }
    BeginObject(data.sTemplate.c_str(), data.sName.c_str());
    for (const XValue &value : data.values) {
        switch (value.kind) {
        case XValueKind::Integer:
            Integer(static_cast<uint32_t>(value.iInteger));
            break;
        case XValueKind::Float:
            Float(static_cast<float>(value.fFloat));
            break;
        case XValueKind::String:
            String(data.strings[value.uString]);
            break;
        }
    }
    for (const XData &child : data.children) {
        WriteObject(child);
    }
    EndObject();
}

std::string XWriter::Finish(bool bCompress) {
    // Picks up numbers queued after the last brace or string; without it they would be missing
    // from the body.
    Flush();
    // Each form is exactly four characters, hence the trailing spaces, which keeps the header at
    // 16 bytes.
    const char *szForm = m_bBinary ? (bCompress ? "bzip" : "bin ") : (bCompress ? "tzip" : "txt ");
    const std::string sHeader = std::string("xof 0303") + szForm + "0032";
    if (bCompress) {
        // Only the body is compressed; the header stays readable so that the form can be
        // recognised first.
        return sHeader + DeflateMsZip(m_sBody);
    }
    return sHeader + (m_bBinary ? "" : "\n") + m_sBody;
}

} // namespace plat
