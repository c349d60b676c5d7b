#pragma once
#include <string>

// How the About dialog shows a web or mail address: whole up to 32 characters, else its
// first 29 characters and "..." with the whole address as the hint.
struct TAboutLink {
    std::string caption;
    std::string hint;  // empty when the caption is the whole address
};
TAboutLink AboutLink(const std::string& address);

// The address a click opens: the whole one, also when the caption was shortened; a mail
// address as a "mailto:" link.
std::string AboutLinkUrl(const TAboutLink& link, bool mail);
