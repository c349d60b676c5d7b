#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/pcb_setup_page.h"
#include "tests/gui/support/event_loop.h"
#include "tests/support/test_context.h"

// Runs the event loop until the gateway dialog's operation under way has ended; the pauses of
// the operation pass on the test's clock at once.
inline void SettlePcbForm(TPCBSetupForm& form) {
    EXPECT_TRUE(RunUntil([&form] {
        if (const std::optional<uint32_t> deadline = form.Session.PauseDeadline())
            TestCtx().clock->Advance(*deadline - TestCtx().clock->TickMs());
        return !form.Session.Busy();
    }, 20000));
}

// Presses an enabled button of the dialog and lets the operation it starts end.
inline void ClickAndSettle(TPCBSetupForm& form, QAbstractButton* button) {
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    button->click();
    SettlePcbForm(form);
}

// The dialog's page of the class; throws (failing the test) when the dialog has none.
template <class Page>
Page& PcbPageOf(TPCBSetupForm& form) {
    for (TPCBSetupPage* page : form.Pages())
        if (auto* found = dynamic_cast<Page*>(page)) return *found;
    throw std::runtime_error("no such page");
}
