/*
 * Fills in the label dialog for the universal transmitter: the base form stores the label and
 * calls the two overrides for caption and picture.
 */
#include "gui/devices/transmitters/uni_sens_setup_form.h"

#include <filesystem>

#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kClimateFamily = 0x80;

}  // namespace

TUniSensSetupForm::TUniSensSetupForm(QWidget* owner, TTOLKElement& element)
    : TTxLabelSetupForm(owner, element, {.LabelToObject0 = true}) {
    setObjectName("UniSensSetupForm");
}

std::string TUniSensSetupForm::WindowCaption() { return Prvek->Nazev(255, false, false, false); }

void TUniSensSetupForm::LoadPicture() {
    // An ID of 0x123456 outside the climate family gives ID_123456.bmp. If the file is missing,
    // LoadImage changes nothing and FormShow hides the empty picture box.
    const std::string name = FamilyCodeOf(Prvek->ID) == kClimateFamily
                                 ? std::string("Z9_T_TempRH_TE.bmp")
                                 : "ID_" + IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID), 6) + ".bmp";
    LoadImage((std::filesystem::path(Ctx().programFolder) / "Img" / name).string());
}
