/*
 * Wraps pugixml for the workbook's XML parts. ParseXmlPart loads a part and keeps whitespace-only
 * text, declarations, doctype, comments and processing instructions. SerializeXmlPart and
 * AppendXmlNode write nodes back through a writer that appends to a std::string, adding no
 * indentation. The other helpers escape text for hand-built XML, or find-or-create elements and
 * attributes so that edits land where the schema expects them.
 */
#include "reports/xml_part.h"

#include <algorithm>

namespace kovu3 {
namespace {

// Appends pugixml's output to a string held by reference, so that string must outlive the writer.
class StringWriter final : public pugi::xml_writer {
  public:
    explicit StringWriter(std::string& out) : bytes(out) {}
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), size);
    }
    std::string& bytes;
};

}  // namespace

std::string ParseXmlPart(pugi::xml_document& document, std::string_view bytes) {
    // parse_ws_pcdata keeps whitespace-only text nodes, and the other flags keep declaration,
    // doctype, comment and PI nodes, so saving reproduces them.
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata |
                                  pugi::parse_declaration | pugi::parse_doctype |
                                  pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), kOptions, pugi::encoding_auto);
    if (result) {
        // Bytes that parse but hold no root element, such as only a declaration or a comment,
        // still count as an error.
        if (!document.document_element()) return "holds no XML element";
        return {};
    }
    return std::string(result.description()) + " at byte " + std::to_string(result.offset);
}

std::string SerializeXmlPart(const pugi::xml_document& document) {
    std::string bytes;
    StringWriter writer(bytes);
    // An empty indent with format_raw adds no whitespace; the output is UTF-8 whatever encoding
    // was read.
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return bytes;
}

void AppendXmlNode(std::string& out, pugi::xml_node node) {
    StringWriter writer(out);
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

void AppendEscapedXml(std::string& out, std::string_view text, bool attribute) {
    // Unescaped characters are gathered into runs; each character that needs a replacement first
    // flushes the run before it.
    size_t plain = 0;  // start of the run not yet appended
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* escaped = nullptr;
        if (c == '&') {
            escaped = "&amp;";
        } else if (c == '<') {
            escaped = "&lt;";
        } else if (c == '>') {
            escaped = "&gt;";
        } else if (c == '"' && attribute) {
            escaped = "&quot;";
        } else if (c >= 32 || (!attribute && (c == '\t' || c == '\n'))) {
            continue;
        }
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        if (escaped) {
            out += escaped;
        } else {
            out += "&#" + std::to_string(c) + ";";
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

pugi::xml_node ChildInSchemaOrder(pugi::xml_node parent, const char* name,
                                  std::span<const std::string_view> order) {
    // An existing child is returned where it is, even if it is out of order.
    if (pugi::xml_node existing = parent.child(name)) return existing;
    auto rank = [&](std::string_view element) {
        auto found = std::find(order.begin(), order.end(), element);
        return found == order.end() ? -1 : static_cast<int>(found - order.begin());
    };
    int ownRank = rank(name);
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Unknown children rank -1 and never come after `name`. Example: with order {a,b,c}, name
        // b and children a,x,c, the new b goes before c. A name missing from `order` goes before
        // the first known child.
        if (rank(child.name()) > ownRank) return parent.insert_child_before(name, child);
    }
    return parent.append_child(name);
}

pugi::xml_attribute AttributeOf(pugi::xml_node node, const char* name) {
    if (pugi::xml_attribute existing = node.attribute(name)) return existing;
    return node.append_attribute(name);
}

}  // namespace kovu3
