/*
 * Looks up the caption's language text, passing the product title as the default.
 */
#include "core/model/main_window_caption.h"

#include "core/model/language.h"
#include "core/model/mode_flags.h"

std::string MainWindowCaption() { return LngTextDef(nullptr, "MainForm/Caption", ProductTitleText(true)); }
