#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/element.h"

// The single-board gateway in a project. On the radio side it is a transmitter with a
// destination (object 0), a keyboard emulator (1) and a percent emulator (2), whose
// sub-channels are the virtual buttons and values it sends; receivers link to them. Its
// objects keep fixed names, and its own labels live in the project only.
class TTOLKElementSbcgate : public TTOLKElement {
public:
    explicit TTOLKElementSbcgate(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override;
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) override;
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
};
