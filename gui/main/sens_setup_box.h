#pragma once
#include <QGroupBox>

#include "core/workspace/link_actions_dialog_records.h"

class QCheckBox;
class LanguageDocument;

// The flag boxes of a link dialog (enabled, locked, secured, acknowledged: byte 3 bits 7-4).
class TSensSetupBox final : public QGroupBox {
    Q_OBJECT
public:
    explicit TSensSetupBox(QWidget* parent);

    // The texts from a device's language document (null: the program's).
    void ApplyTexts(const LanguageDocument* doc);

    void Load(const TLinkRecordFlags& flags);
    TLinkRecordFlags Flags() const;

    QCheckBox* EnableBox = nullptr;
    QCheckBox* LockBox = nullptr;
    QCheckBox* SecurityBox = nullptr;
    QCheckBox* ACKBox = nullptr;
};
