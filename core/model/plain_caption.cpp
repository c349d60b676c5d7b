/*
 * Turns a menu caption into plain text in one pass; a single '&' at the end is dropped too.
 */
#include "core/model/plain_caption.h"

std::string LngPlainCaption(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out.push_back(caption[i]);
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out.push_back('&');
            ++i;
        }
    }
    return out;
}
