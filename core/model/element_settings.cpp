#include "core/model/element.h"
#include "core/model/setting_map.h"

// An element that names no setting of its memories lays no change over them setting by setting.
TSettingMap TTOLKElement::MemSettings(int32_t) const { return {}; }

TSettingMap TTOLKElement::ConfigSettings(const TTOLKObject&) const { return {}; }
