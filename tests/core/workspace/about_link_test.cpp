// How the About dialog shows and opens the maker's addresses.
#include "core/workspace/about_link.h"

#include <gtest/gtest.h>

#include <string>

namespace VORNA_UNITY_ID {

namespace {

TEST(AboutLink, LongAddressesAreShortenedWithTheWholeAsHint) {
    const std::string a32 = "https://" + std::string(19, 'w') + ".test";
    const std::string a33 = "https://" + std::string(20, 'w') + ".test";
    ASSERT_EQ(a32.size(), 32u);
    struct Case {
        std::string address;
        std::string caption;
        std::string hint;
    };
    const Case cases[] = {
        {"", "", ""},
        {a32, a32, ""},
        {a33, a33.substr(0, 29) + "...", a33},
        // Counted in UTF-16 units; a surrogate pair at the cut is not split.
        {std::string(28, 'c') + "\xF0\x9F\x94\x91" + std::string(3, 'c'), std::string(28, 'c') + "...",
         std::string(28, 'c') + "\xF0\x9F\x94\x91" + std::string(3, 'c')},
        {std::string(30, 'c') + "\xC4\x8D\xC4\x8D", std::string(30, 'c') + "\xC4\x8D\xC4\x8D", ""},
    };
    for (const Case& c : cases) {
        const TAboutLink link = AboutLink(c.address);
        EXPECT_EQ(link.caption, c.caption) << c.address;
        EXPECT_EQ(link.hint, c.hint) << c.address;
    }
}

TEST(AboutLink, ClicksOpenTheWholeAddress) {
    const std::string longMail = std::string(30, 'm') + "@example.org";
    EXPECT_EQ(AboutLinkUrl(AboutLink("https://short.test"), false), "https://short.test");
    EXPECT_EQ(AboutLinkUrl(AboutLink("help@short.test"), true), "mailto:help@short.test");
    EXPECT_EQ(AboutLinkUrl(AboutLink(longMail), true), "mailto:" + longMail);
    EXPECT_EQ(AboutLinkUrl(AboutLink("https://" + std::string(40, 'x')), false), "https://" + std::string(40, 'x'));
    // An address with ".." in it that was not shortened is still opened as it is.
    EXPECT_EQ(AboutLinkUrl(AboutLink("https://a..b.test"), false), "https://a..b.test");
    EXPECT_EQ(AboutLinkUrl(AboutLink(""), true), "") << "no address, nothing to open";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
