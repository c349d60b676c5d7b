// The transmitter panel's frame: its controls as first created, the dispatch to the group's
// condition editor, the group height, the host's size and the device picture.
#include <algorithm>
#include <filesystem>
#include <string>

#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// The host panel is never made narrower than this.
constexpr int32_t kMinHostWidth = 370;
// The picture shows only right of this edge, clear of the condition controls.
constexpr int32_t kPictureMinLeft = 350;
// Limits the height only; the width follows from it through the aspect ratio in PlacePicture.
constexpr int32_t kPictureMaxHeight = 160;

using C = TSensControl;
using K = TSensControlKind;

// Leaves Height alone, because make in CreateControls has already set it from the control's kind.
void Place(TSensControlView& v, int32_t left, int32_t top, int32_t width) {
    v.Left = left;
    v.Top = top;
    v.Width = width;
}

// The default also covers the picture, whose real height is set later by PlacePicture.
int32_t HeightOf(K kind, const TSensMetrics& m) {
    switch (kind) {
    case K::CheckBox: return m.CheckBoxHeight;
    case K::RadioButton: return m.RadioHeight;
    case K::ComboBox: return m.ComboHeight;
    case K::Edit: return m.EditHeight;
    default: return m.LabelHeight;
    }
}

}  // namespace

// Resets the controls to their first state and lays them out from the top down. Many positions are
// read from controls placed earlier, so the order of the blocks matters.
void TUniSensGrafika::CreateControls(const TSensHost& host) {
    metrics_ = host.Metrics;
    dotsPerInch_ = host.DotsPerInch;
    Frame.HostWidth = host.ClientWidth;
    Frame.HostHeight = host.ClientHeight;
    // The same margins of 20 and 4 return in SetGroupHeight; here a host smaller than the margins
    // gives a frame of size 0 instead of a negative one.
    Frame.Width = std::max(0, host.ClientWidth - 20);
    Frame.Height = std::max(0, host.ClientHeight - 4);
    UpdateDpiScale(dotsPerInch_);

    // Starts from a default view, so a control stays hidden until something shows it; within
    // CreateControls only the title is made visible.
    auto make = [this](C c, K kind) -> TSensControlView& {
        TSensControlView& v = Control(c);
        v = TSensControlView{};
        v.Kind = kind;
        v.Height = HeightOf(kind, metrics_);
        return v;
    };
    // The title comes first because FirstRowTop reads its bottom edge. With the default metrics
    // that is 10 + 23 = 33, which puts the first row at 43.
    TSensControlView& title = make(C::SensLabel, K::Label);
    Place(title, 10, 10, 0);
    title.Height = metrics_.TitleHeight;
    title.AutoSize = true;
    title.FontSize = 14;
    title.Bold = true;
    title.Visible = true;
    // The channel's name with its description, without the device's name.
    title.Caption = SensObj ? SensObj->Nazev(true, false, true) : std::string();

    // Tag holds the picture's width as a percentage of its height, so 100 means square until
    // LoadPicture sets another ratio.
    make(C::SensImg, K::Picture).Tag = 100;
    // The rows stand at 40, 63 and 86. Being right-aligned, the labels grow to the left from the
    // edge at 110 + 10 = 120.
    const C auxLabels[] = {C::SensUni1Label, C::SensUni2Label, C::SensUni3Label};
    for (int32_t i = 0; i < 3; ++i) {
        TSensControlView& label = make(auxLabels[i], K::Label);
        Place(label, 110, 40 + 23 * i, 10);
        label.AutoSize = label.AlignRight = true;
    }

    const std::pair<C, const char*> boxes[] = {
        {C::BSOn1Box, "Base/Sens/BS/CSOn1"},   {C::BSOff1Box, "Base/Sens/BS/CSOff1"},
        {C::BSOn2Box, "Base/Sens/BS/CSOn2"},   {C::BSOff2Box, "Base/Sens/BS/CSOff2"},
        {C::BSOff12Box, "Base/Sens/BS/CSOff12"}, {C::BSOn12Box, "Base/Sens/BS/CSOn12"}};
    for (const auto& [box, key] : boxes) {
        TSensControlView& v = make(box, K::CheckBox);
        v.Width = ScaleDpi(100);
        v.Caption = LngText(nullptr, key);
    }

    Place(make(C::BSConvertLabel, K::Label), ScaleDpi(250), FirstRowTop() + 3, ScaleDpi(100));
    TSensControlView& convert = make(C::BSConvertCombo, K::ComboBox);
    Place(convert, ScaleDpi(250), FirstRowTop(), ScaleDpi(100));
    // All three items carry the value 0, so SelectedValue cannot tell them apart; ItemIndex does.
    convert.Items = {{LngText(nullptr, "Base/Sens/BS/Mask"), 0},
                     {LngText(nullptr, "Base/Sens/BS/Inversion"), 0},
                     {LngText(nullptr, "Base/Sens/BS/Compliance"), 0}};

    TSensControlView& codeLabel = make(C::BSCodeLabel, K::Label);
    Place(codeLabel, 8, 40, 89);
    codeLabel.AutoSize = codeLabel.AlignRight = true;
    codeLabel.Caption = LngText(nullptr, "Base/Sens/BS/GroupCode");
    TSensControlView& codeEdit = make(C::BSCodeEdit, K::Edit);
    Place(codeEdit, 104, 36, ScaleDpi(50));
    codeEdit.MaxLength = 5;
    codeEdit.Caption = "0";
    // Takes the same place as the edit above, so the two are alternatives and must not be shown
    // together.
    Place(make(C::BSCodeCombo, K::ComboBox), 104, 36, ScaleDpi(210));
    const C codeRadios[] = {C::BSCodeRadio0, C::BSCodeRadio1, C::BSCodeRadio2, C::BSCodeRadio3};
    for (int32_t i = 0; i < 4; ++i) Place(make(codeRadios[i], K::RadioButton), 250, 40 + 20 * i, ScaleDpi(200));

    Place(make(C::P0Ch1Radio, K::RadioButton), 8, FirstRowTop(), 110);
    Place(make(C::P0Ch2Radio, K::RadioButton), 120, FirstRowTop(), 110);
    Place(make(C::P0StateRadio, K::RadioButton), 232, FirstRowTop(), 150);
    TSensControlView& valueCombo = make(C::P0ConvertCombo, K::ComboBox);
    // From here each row is measured from the one above. With the default metrics and a first row
    // at 43, this combo stands at 43 + 17 + 3 = 63, the corrections at 87 and the values at 111.
    Place(valueCombo, 18, ControlBottom(C::P0StateRadio, 3), 199);
    valueCombo.Items = {{"-", 0}};
    // Integer division gives 94. The second column then starts at 94 + 28 = 122, which is the
    // first column's left edge 18 plus 94 and a gap of 10.
    constexpr int32_t W = (199 - 10) / 2;
    const int32_t korekceTop = ControlBottom(C::P0ConvertCombo, 3);
    for (C c : {C::P0Ch1KorekceCombo, C::P0Ch2KorekceCombo}) {
        TSensControlView& v = make(c, K::ComboBox);
        Place(v, c == C::P0Ch1KorekceCombo ? 18 : W + 28, korekceTop, W);
        v.Items = {{"bez korekce", 0}};
    }
    const int32_t valueTop = ControlBottom(C::P0Ch1KorekceCombo, 3);
    Place(make(C::P0Ch1CValCombo, K::ComboBox), 18, valueTop, W);
    Place(make(C::P0Ch2CValCombo, K::ComboBox), W + 28, valueTop, W);
    // The offset combos lie exactly over the compare value combos; a level shows at most one of
    // the two.
    Place(make(C::P0Ch1OffsetCombo, K::ComboBox), 18, valueTop, W);
    Place(make(C::P0Ch2OffsetCombo, K::ComboBox), W + 28, valueTop, W);

    TSensControlView& valueEdit = make(C::AVValEdit, K::Edit);
    Place(valueEdit, 40, 92, 57);
    valueEdit.MaxLength = 10;
    valueEdit.Caption = "?";
    TSensControlView& unitLabel = make(C::AVValUnitLabel, K::Label);
    Place(unitLabel, 104, 98, 22);
    // Grows with its text: "ppm" or "kWh" are wider than the room laid out for "%".
    unitLabel.AutoSize = true;
}

int32_t TUniSensGrafika::FirstRowTop() const {
    const TSensControlView& title = Control(C::SensLabel);
    return title.Visible ? title.Bottom() + 10 : 40;
}

// Reads the control's present position, so the control must have been placed before anything is
// laid out under it.
int32_t TUniSensGrafika::ControlBottom(TSensControl control, int32_t gap) const {
    return Control(control).Bottom() + gap;
}

void TUniSensGrafika::CheckRadio(TSensControl radio) {
    // The group codes' radio buttons and the kind's are two choices.
    for (size_t i = 0; i < kSensControlCount; ++i)
        if (Controls[i].Kind == K::RadioButton && IsGroupCodeRadio(static_cast<C>(i)) == IsGroupCodeRadio(radio))
            Controls[i].Checked = false;
    Control(radio).Checked = true;
}

// Stores the type and lets its editor build the controls; Show reads the stored type later, so
// this has to run first. A type without an editor returns -1, though the type and language path
// have already been replaced.
int32_t TUniSensGrafika::SetSensType(int32_t aSensType, const std::string& aLngPath) {
    SensType = static_cast<uint32_t>(aSensType);
    LngPath = aLngPath;
    UpdateDpiScale(ScreenDotsPerInch());
    switch (SensEditorOf(aSensType)) {
    case TSensEditor::Buttons: return BuildButtonPanel();
    case TSensEditor::Percent: return BuildPercentPanel();
    case TSensEditor::Analog: return BuildValuePanel();
    case TSensEditor::Data: return BuildDataPanel();
    case TSensEditor::StateOnly: SetGroupHeight(50, true); return aSensType;
    default: return -1;
    }
}

int32_t TUniSensGrafika::Show(int32_t /*aMode*/) {
    // ShowPercentPanel returns at once while Init is set, so the flag is cleared before the
    // dispatch.
    Init = false;
    switch (SensEditorOf(static_cast<int32_t>(SensType))) {
    case TSensEditor::Buttons: ShowButtonPanel(); break;
    case TSensEditor::Percent: ShowPercentPanel(); break;
    case TSensEditor::Analog: ShowValuePanel(); break;
    case TSensEditor::Data: ShowDataPanel(); break;
    default: break;
    }
    Frame.Visible = true;
    return 0;
}

void TUniSensGrafika::ControlChanged(TSensControl Sender) {
    const TSensChangeHandler handler = Handlers[static_cast<size_t>(Sender)];
    if (handler) (this->*handler)(Sender);
}

// Acts only on the two text edits, and only when the editor has registered a handler for them.
// While Init is set the panel is being filled by code and leaving a control is ignored.
void TUniSensGrafika::ControlLeft(TSensControl Sender) {
    if (Init || !Handlers[static_cast<size_t>(Sender)]) return;
    if (Sender == TSensControl::AVValEdit) LeaveValueEdit();
    else if (Sender == TSensControl::BSCodeEdit) LeaveGroupCodeEdit();
}

// The height runs from the frame to the host, the width from the host to the frame. With 50 and
// addTen the frame becomes 60 high and the host 64; a host 300 wide is raised to 370 and its frame
// to 350. The picture depends on both sizes and is placed last.
void TUniSensGrafika::SetGroupHeight(int32_t height, bool addTen) {
    Frame.Height = height + (addTen ? 10 : 0);
    Frame.HostHeight = Frame.Height + 4;
    Frame.HostWidth = std::max(Frame.HostWidth, kMinHostWidth);
    Frame.Width = Frame.HostWidth - 20;
    PlacePicture();
}

// Only lets the group grow. The picture is left out because its height is derived from the frame:
// counting it would put the lowest edge at Frame.Height - 10 and make the frame 3 pixels higher on
// a call, again and again.
void TUniSensGrafika::FitGroupToShownControls() {
    int32_t lowest = 0;
    for (size_t i = 0; i < kSensControlCount; ++i)
        if (Controls[i].Visible && static_cast<C>(i) != C::SensImg) lowest = std::max(lowest, Controls[i].Bottom());
    // The 3 and the 10 are what SetGroupHeight is about to add, so a frame that just fits is not
    // resized. The picture is still placed anew, as the boxes it must not cover may have changed.
    if (lowest + 3 + 10 > Frame.Height) SetGroupHeight(lowest + 3, true);
    else PlacePicture();
}

void TUniSensGrafika::HostResized(int32_t clientWidth, int32_t clientHeight) {
    if (clientWidth == Frame.HostWidth && clientHeight == Frame.HostHeight) return;
    Frame.HostWidth = clientWidth;
    Frame.HostHeight = clientHeight;
    // The frame keeps its height, so the host's height is set back to Frame.Height + 4 and just
    // the new width takes effect, raised to the minimum if needed.
    SetGroupHeight(Frame.Height, false);
}

void TUniSensGrafika::PlacePicture() {
    TSensControlView& img = Control(C::SensImg);
    // A loaded picture shows again when the frame grows wide enough for it.
    img.Visible = pictureLoaded_;
    if (!img.Visible) return;
    img.Top = 10;
    // With a frame 180 high and Tag 150, the picture is 160 high and 240 wide. Its left edge is
    // then Frame.Width - 245, so it shows only in a frame wider than 595.
    img.Height = std::min(Frame.Height - 20, kPictureMaxHeight);
    img.Width = img.Height * img.Tag / 100;
    img.Left = Frame.Width - img.Width - 5;
    img.Visible = img.Left > kPictureMinLeft;
    // Nor does it cover the boxes of the second contact.
    for (C box : {C::BSOn2Box, C::BSOff2Box})
        if (Control(box).Visible && Control(box).Right() > img.Left) img.Visible = false;
}

int32_t TUniSensGrafika::LoadPicture(const std::string& aFileName, int32_t aAspect100) {
    namespace fs = std::filesystem;
    TSensControlView& img = Control(C::SensImg);
    img.Tag = aAspect100;
    fs::path file = aFileName;
    // An empty name stands for the substitute picture, which is square whatever aspect was passed.
    if (aFileName.empty()) {
        file = fs::path("Img") / "NoFoto.bmp";
        img.Tag = 100;
    }
    // Relative names are taken from the program folder, not the working directory. The colon test
    // leaves names with a drive letter as they are, since a form like C:name also counts as
    // relative on Windows.
    if (file.is_relative() && aFileName.find(':') == std::string::npos) file = fs::path(Ctx().programFolder) / file;
    // With an error code the file test reports failure by returning false instead of throwing.
    std::error_code ec;
    // A file that is no picture the framework reads is taken as missing.
    pictureLoaded_ = fs::is_regular_file(file, ec) && LoadImageFile(file.string());
    Frame.PictureFile = pictureLoaded_ ? file.string() : std::string();
    if (!pictureLoaded_) {
        img.Visible = false;
        return 0;
    }
    // The height stays the same; the call is made for the picture's placement. The result 1 means
    // loaded, not visible, because PlacePicture may still hide it in a narrow frame.
    SetGroupHeight(Frame.Height, false);
    return 1;
}
