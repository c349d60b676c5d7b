/*
 * Edits four parameters packed as the bytes of one 32-bit word, working on a copy until OK.
 * Sliders and preset buttons go through SetParam, the factory button replaces the whole word, and
 * both end in Refresh, which redraws every row from the copy. The flag grUpdateNow is up while the
 * form moves its own sliders, so their signals do not come back as edits. OK hands the word to the
 * setup engine and Cancel drops it.
 */
#include "gui/devices/transmitters/inp_analyse_cfg_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/transmitters/contact_config.h"
#include "gui/common/bgr_color.h"
#include "gui/devices/transmitters/octin_pictures.h"
#include "gui/setup/element_setup_controls.h"

namespace {

// The zeroed configuration through which the fixed texts of the family are reached.
const TTOLKContactConfig kTexts{};

// Carriage returns become newlines, so a text that holds them breaks into lines in labels and
// tooltips.
QString Text(const std::string& text) { return QString::fromStdString(text).replace('\r', '\n'); }

// Takes byte p of the word, without its top bit for parameters 0 and 1. From 0x00850394, p = 0
// gives 0x94 & 0x7F = 20, while p = 2 gives the full 0x85 = 133.
int32_t ParamByte(uint32_t word, int32_t p) {
    const auto b = static_cast<int32_t>((word >> (8 * p)) & 0xFF);
    return p < 2 ? (b & 0x7F) : b;
}

QWidget* ColouredPanel(QWidget* parent, bool active) {
    auto* panel = new QWidget(parent);
    // A child widget does not paint its palette's window colour unless this is on.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, BgrToQColor(kTexts.GetNAColor(active, 0)));
    panel->setPalette(palette);
    return panel;
}

}  // namespace

// Can be called again on the same button: the icon and style are set up once, the caption is
// replaced when it differs. A null button is ignored.
void SetInpAnCfgBtn(QToolButton* aBtn, int32_t nParamType, uint32_t aInpAnCfg, bool nShowHint) {
    if (aBtn == nullptr) return;
    aBtn->setAutoRaise(true);
    if (aBtn->icon().isNull()) {
        aBtn->setIcon(QIcon(OctinAnalyserPicture(nParamType)));
        aBtn->setIconSize(QSize(64, 32));
        aBtn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    const QString hint = Text(kTexts.GetString(2576, nParamType));
    aBtn->setToolTip(nShowHint ? hint : QString());
    // Kept even when the tooltip is off, because FormShow reads the row's label text from this
    // property.
    aBtn->setProperty("hintText", hint);
    const QString caption = QString::fromStdString(InpAnalyseValueCaption(ParamByte(aInpAnCfg, nParamType)));
    if (aBtn->text() != caption) aBtn->setText(caption);
}

TInpAnalyseCfgForm::TInpAnalyseCfgForm(QWidget* owner, TTOLKElementSetupOctin& engine)
    : QDialog(owner), ESetup(engine) {
    setObjectName("InpAnalyseCfgForm");
    auto* group = new QGroupBox(this);
    group->setObjectName("InpCfgAnalyseGroup");
    auto* rows = new QVBoxLayout(group);
    // Normal level: header, filter (0), long time (2); active level: header, filter (1), long time (3).
    const int32_t order[2][2] = {{0, 2}, {1, 3}};
    for (int level = 0; level < 2; ++level) {
        QWidget* header = ColouredPanel(group, level == 1);
        header->setObjectName(level == 0 ? "InpCfgNormalHeader" : "InpCfgActiveHeader");
        auto* headerRow = new QHBoxLayout(header);
        HeaderLabels[static_cast<size_t>(level)] = new QLabel(header);
        headerRow->addWidget(HeaderLabels[static_cast<size_t>(level)], 1);
        for (int j = 0; j < 4; ++j) {
            auto* picture = new QToolButton(header);
            picture->setAutoRaise(true);
            // Pictures 0 to 3 belong to the normal level and 4 to 7 to the active one; the third
            // button of the active header shows 2 + 4 = 6.
            picture->setIcon(QIcon(OctinStatePicture(j + 4 * level)));
            picture->setIconSize(QSize(40, 20));
            picture->setToolTip(Text(kTexts.GetString(1600, j + 4 * level)));
            headerRow->addWidget(picture);
        }
        rows->addWidget(header);
        for (int32_t p : order[level]) {
            TParamPanel& panel = Params[static_cast<size_t>(p)];
            panel.Panel = new QWidget(group);
            panel.Panel->setObjectName(QString("InpCfgParam%1").arg(p));
            auto* row = new QHBoxLayout(panel.Panel);
            panel.Label = new QLabel(panel.Panel);
            panel.Label->setMinimumWidth(170);
            panel.Label->setWordWrap(true);
            panel.ValueBtn = new QToolButton(panel.Panel);
            panel.ValueBtn->setMinimumWidth(80);
            panel.Track = new QSlider(Qt::Horizontal, panel.Panel);
            panel.Track->setMinimumWidth(160);
            row->addWidget(panel.Label);
            row->addWidget(panel.ValueBtn);
            row->addWidget(panel.Track, 1);
            // valueChanged also fires when code moves the slider. Without the check, Refresh would
            // write a clamped position back into the copy.
            connect(panel.Track, &QSlider::valueChanged, this, [this, p](int v) {
                if (!grUpdateNow) SetParam(p, v);
            });
            const std::array<int32_t, 4> presets = InpAnalysePresets(p);
            for (size_t j = 0; j < presets.size(); ++j) {
                auto* preset = new QPushButton(QString::fromStdString(InpAnalyseValueCaption(presets[j])), panel.Panel);
                preset->setObjectName(QString("InpCfgPreset%1%2").arg(p).arg(j));
                const int32_t value = presets[j];
                connect(preset, &QPushButton::clicked, this, [this, p, value] {
                    if (!grUpdateNow) SetParam(p, value);
                });
                panel.Presets[j] = preset;
                row->addWidget(preset);
            }
            rows->addWidget(panel.Panel);
        }
    }
    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName("CancelButton");
    FactoryPresetBtn = new QPushButton(this);
    FactoryPresetBtn->setObjectName("FactoryPresetBtn");
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // Compares with the engine's present word, so an unchanged setting causes no write.
        if (InpAnCfgValue.Value != ESetup.GetInpAnCfg()) ESetup.SetInpAnCfg(InpAnCfgValue.Value);
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FactoryPresetBtn, &QPushButton::clicked, this, [this] {
        // Replaces all four parameters in the copy; the engine keeps its word until OK.
        InpAnCfgValue.Value = TInpAnalyseCfg::kRecommended;
        Refresh();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(FactoryPresetBtn);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addWidget(group);
    main->addLayout(buttons);
    group->setTitle(Text(kTexts.GetString(2592, 0)));
}

void TInpAnalyseCfgForm::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TInpAnalyseCfgForm::FormShow() {
    // Raised before the ranges are set, since setRange can move a slider and emit valueChanged.
    grUpdateNow = true;
    InpAnCfgValue.Value = ESetup.GetInpAnCfg();
    GrEditFormBtn(nullptr, nullptr, CancelButton, OKButton, nullptr);
    GrPresetBtn(FactoryPresetBtn, false, true);
    setWindowTitle(Text(kTexts.GetString(2560, 0)));
    for (int k = 1; k <= 2; ++k)
        HeaderLabels[static_cast<size_t>(k - 1)]->setText(Text(kTexts.GetString(2608, k)));
    for (int32_t p = 0; p < 4; ++p) {
        TParamPanel& panel = Params[static_cast<size_t>(p)];
        SetInpAnCfgBtn(panel.ValueBtn, p, InpAnCfgValue.Value, false);
        panel.Label->setText(panel.ValueBtn->property("hintText").toString());
        // The limits depend on the engine's DevelopMode, so they are set at showing time and not
        // in the constructor.
        const TInpAnalyseRange range = InpAnalyseRange(p, ESetup.DevelopMode);
        panel.Track->setRange(range.Min, range.Max);
    }
    // The flag is a plain bool that Refresh raises and lowers itself, so the two sections follow
    // each other and must not be nested.
    grUpdateNow = false;
    Refresh();
}

void TInpAnalyseCfgForm::Refresh() {
    grUpdateNow = true;
    for (int32_t p = 0; p < 4; ++p) {
        TParamPanel& panel = Params[static_cast<size_t>(p)];
        SetInpAnCfgBtn(panel.ValueBtn, p, InpAnCfgValue.Value, false);
        // Clamping affects the slider alone: on a track of 0 to 100, a stored 120 shows at 100
        // while the button still says 120's caption and the copy keeps its value.
        panel.Track->setValue(std::clamp(InpAnCfgValue.GetCfgValX(p), panel.Track->minimum(), panel.Track->maximum()));
    }
    grUpdateNow = false;
}

// Redraws from the stored word and not from the argument, so the row shows what the copy really
// holds.
void TInpAnalyseCfgForm::SetParam(int32_t param, int32_t value) {
    InpAnCfgValue.SetCfgValX(param, value);
    Refresh();
}

// Returns QDialog's own result code, Accepted or Rejected; the index has no effect.
int ExecuteInpAnalyseCfg(int32_t /*index*/, TTOLKElementSetupOctin& engine, QWidget* owner) {
    TInpAnalyseCfgForm form(owner, engine);
    return form.exec();
}
