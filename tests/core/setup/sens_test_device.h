#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "tests/support/source_paths.h"

// A transmitter of the project whose channels report the message-type group kept in their
// first configuration byte (no byte: no group).
class SensTestDevice : public TTOLKElement {
public:
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override {
        if (!ObjMsgType && Kanal && Kanal->Index >= 0) return Kanal->MemConfig.empty() ? -1 : Kanal->MemConfig[0];
        return TTOLKElement::DejTyp(Kanal, ObjMsgType);
    }
};

inline std::unique_ptr<SensTestDevice> MakeSensDevice(int objects) {
    auto e = std::make_unique<SensTestDevice>();
    e->ID = 0x9A1230;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = 0;
    e->IDNum = 1;
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    e->MemTx.Mem.assign(64, 0xFF);
    e->MemTx.Length = 64;
    return e;
}

// The English texts, with what a test adds inside the root element.
inline void LoadEnglishWith(const std::string& extraXml) {
    std::ifstream in(SourceDir() + "/lang/EN.lng", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    xml.insert(xml.rfind("</Language>"), extraXml);
    Ctx().lngDocument = LanguageDocument::FromText(xml);
    ASSERT_NE(Ctx().lngDocument, nullptr);
}

// Text of key "Base/Sens/" + item in the loaded language.
inline std::string BaseSens(const std::string& item) { return LngText(nullptr, "Base/Sens/" + item); }

// Tests of the transmitter panel run in English, with a family path "Test/Sens/" that has
// a few texts of its own.
class SensTexts : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith(
            "<Test><Sens><P0><CSAll>Every state</CSAll></P0>"
            "<DATA><DB2>Flow</DB2><DB2Bit1>Flag</DB2Bit1></DATA></Sens></Test>");
    }
};
