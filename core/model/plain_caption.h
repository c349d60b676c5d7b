#pragma once
#include <string>
#include <string_view>

// A menu item's caption as another text quotes it: the '&' that marks the item's Alt letter
// is dropped, "&&" (a shown '&') becomes one '&'.
std::string LngPlainCaption(std::string_view caption);
