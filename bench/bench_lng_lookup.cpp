// Looks the same 10,000 keys up in a generated 5,000-key language document,
// once through the key index (LngGetText) and once by evaluating "//" + key as
// XPath for every look-up, and prints how much faster the index is.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "core/model/xml_node.h"

namespace {

// 50 sections x 10 groups x 10 keys; the key names repeat in every group, as
// "Caption" and "Hint" do in a real language file.
std::string GeneratedDocument(std::vector<std::string>& keys) {
    std::string xml = "<Language>";
    for (int s = 0; s < 50; ++s) {
        xml += "<Section" + std::to_string(s) + ">";
        for (int g = 0; g < 10; ++g) {
            xml += "<Group" + std::to_string(g) + ">";
            for (int k = 0; k < 10; ++k) {
                const std::string name = "Key" + std::to_string(k);
                xml += "<" + name + ">Text " + std::to_string(s) + "." + std::to_string(g) + "." + name + "</" + name + ">";
                keys.push_back("Section" + std::to_string(s) + "/Group" + std::to_string(g) + "/" + name);
            }
            xml += "</Group" + std::to_string(g) + ">";
        }
        xml += "</Section" + std::to_string(s) + ">";
    }
    return xml + "</Language>";
}

template <typename Lookup>
double Seconds(const std::vector<std::string>& keys, size_t& checksum, Lookup lookup) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) checksum += lookup(key).size();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    ProgramContext context;
    ProgramContextScope scope(context);

    std::vector<std::string> all;
    const auto doc = LanguageDocument::FromText(GeneratedDocument(all));
    if (!doc) {
        std::fputs("could not parse the generated document\n", stderr);
        return 1;
    }
    std::mt19937 rng(42);
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; ++i) keys.push_back(all[rng() % all.size()]);

    size_t indexSum = 0;
    size_t xpathSum = 0;
    const double indexTime =
        Seconds(keys, indexSum, [&](const std::string& key) { return LngGetText(doc.get(), key); });
    const double xpathTime = Seconds(keys, xpathSum, [&](const std::string& key) {
        return std::string(XmlSelectNode(doc->DocumentElement(), "//" + key).text().get());
    });
    if (indexSum != xpathSum) {
        std::fputs("index and XPath answered differently\n", stderr);
        return 1;
    }
    std::printf("%zu keys, %zu look-ups\n", all.size(), keys.size());
    std::printf("index: %.3f ms (%.0f ns per look-up)\n", indexTime * 1e3, indexTime * 1e9 / keys.size());
    std::printf("XPath: %.3f ms (%.0f ns per look-up)\n", xpathTime * 1e3, xpathTime * 1e9 / keys.size());
    std::printf("index vs XPath: %.0f x faster\n", xpathTime / indexTime);
    return 0;
}
