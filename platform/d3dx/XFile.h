// platform/d3dx/XFile.h: ".x" files as a tree of data objects
//
// The text, binary and compressed forms (32- or 64-bit floats) all give the same tree: a data
// object keeps its template, its name, its values in file order with the separators dropped, and
// its nested objects and references in file order. Readers of a template take the values one by
// one, so they work on every form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class XValueKind : uint8_t { Integer, Float, String };

struct XValue {
    XValueKind kind = XValueKind::Integer;
    union {
        int64_t iInteger = 0;
        double fFloat;
        uint32_t uString; // into the object's strings
    };
};

struct XData {
    std::string sTemplate; // empty for a reference
    std::string sName;     // for a reference, the object it names
    std::vector<XValue> values;
    std::vector<std::string> strings;
    std::vector<XData> children; // nested objects and references

    bool IsReference() const { return sTemplate.empty(); }
};

enum class XFormat { Text, Binary, CompressedText, CompressedBinary };

struct XFileTree {
    XFormat format = XFormat::Text;
    bool bDoubleFloats = false;
    std::vector<XData> objects;
    std::vector<std::string> declaredTemplates; // by the file's own "template" blocks

    // The first object of that name anywhere in the tree, or null.
    const XData *FindByName(const std::string &sName) const;
};

constexpr int MAX_X_DEPTH = 64;
constexpr size_t MAX_X_FILE_BYTES = size_t(256) << 20;
// What a compressed file says it inflates to is held to this before anything is allocated for it,
// and what it really inflates to is held to what it says: far more than any mesh the engine
// draws needs, far less than a small file built to explode asks for.
constexpr size_t MAX_X_INFLATED_BYTES = size_t(64) << 20;

// Which objects a reader keeps: those of the templates named, at any depth, and with
// bDropEmptyFrames no frame that holds neither a mesh nor a frame. An empty list keeps all.
struct XTreeFilter {
    std::span<const std::string_view> templates;
    bool bDropEmptyFrames = false;
};

// Nothing, with "<name>: <reason>" in *psError, for a file that breaks the format: a count or an
// index is never trusted before it is checked.
std::optional<XFileTree> ReadXFile(std::span<const char> file, const char *szName,
                                   std::string *psError, const XTreeFilter &filter = {});

// Takes an object's values in order; every read checks that the value is there and of its kind,
// and the first failure leaves the reason in the error and fails every later read.
class XValueReader {
public:
    XValueReader(const XData &data, const char *szFile, std::string *psError);

    bool ReadInteger(uint32_t *puValue);
    bool ReadFloat(float *pfValue);
    bool ReadFloats(float *pfValues, int iCount);
    bool ReadString(std::string *psValue);
    // A count of items of uValuesPerItem values each, refused when the object holds fewer.
    bool ReadCount(const char *szWhat, size_t uValuesPerItem, uint32_t *puCount);

    // "<file>: <template> <name>: <reason>"; false.
    bool Fail(const std::string &sReason);
    bool HasFailed() const { return m_bFailed; }
    size_t GetRemaining() const { return m_Data.values.size() - m_uNext; }

private:
    const XValue *Take(XValueKind kind);

    const XData &m_Data;
    const char *m_szFile;
    std::string *m_psError;
    size_t m_uNext = 0;
    bool m_bFailed = false;
};

// Writes data objects in the text or binary form, with 32-bit floats. Values of one kind that
// follow each other become one list in the binary form.
class XWriter {
public:
    explicit XWriter(bool bBinary);

    // For a template that readers do not know; its contents are left open.
    void DeclareTemplate(const char *szName, const char *szGuid);

    void BeginObject(const char *szTemplate, const char *szName = "");
    void EndObject();
    void Reference(const char *szName);

    void Integer(uint32_t uValue);
    void Float(float fValue);
    void String(const std::string &sValue);
    // An array of iTuple-member records; the text form separates the records with commas.
    void IntegerArray(std::span<const uint32_t> values, int iTuple);
    void FloatArray(std::span<const float> values, int iTuple);
    // Triangles as the mesh templates keep faces: 3, then the three corners.
    void TriangleArray(std::span<const uint32_t> corners);

    // A whole tree object, its values as they are.
    void WriteObject(const XData &data);

    // With the header; the compressed forms go through MSZIP.
    std::string Finish(bool bCompress);

private:
    void Flush();
    void Token(uint16_t uToken);
    void Dword(uint32_t uValue);
    void Name(const std::string &sName);
    void Indent();

    bool m_bBinary;
    int m_iDepth = 0;
    std::string m_sBody;
    std::vector<uint32_t> m_PendingIntegers; // binary only
    std::vector<float> m_PendingFloats;
};

// The compressed forms' contents; exposed for the reader and its tests. A file that says it holds
// more than uMaxBytes is refused before any block is inflated.
std::optional<std::string> InflateMsZip(std::span<const char> blocks, size_t uMaxBytes,
                                        std::string *psError);
std::string DeflateMsZip(const std::string &sBody);

} // namespace plat
