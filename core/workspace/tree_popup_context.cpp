/*
 * Gathers the window's popup state into one value for the menu, and empties that state when the
 * project changes. Most fields are copies from the moment of the call, but the device and channel
 * are plain pointers and the transfer state is asked of the kernel when needed.
 */
#include "core/workspace/tree_popup_context.h"

#include "core/model/mode_flags.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_copy_source.h"

TTreePopupContext TreePopupContextOf(TMainWindowCore& core) {
    TTreePopupContext ctx;
    ctx.element = core.PopupElement;
    ctx.object = core.PopupObject;
    ctx.treeSetup = core.PopupTreeSetup;
    ctx.rfReady = core.RFInterfaceReady;
    ctx.transceiverOpen = core.ComOpened;
    ctx.debug = DbgFcnOn();
    ctx.dbgMode = DbgModeOn();
    ctx.viewMode = core.ViewMode;
    ctx.copySourceID = TreeCopySourceID(core, true);
    ctx.copySourceText = TreeCopySourceText(core, true, false, false, false);
    ctx.copySourceName = TreeCopySourceText(core, false, false, false, true);
    if (core.TreePopupRange.SlotIDs) ctx.rangeSlotIDs = core.TreePopupRange.SlotIDs();
    ctx.rangeAddable = static_cast<bool>(core.TreePopupRange.DosahRF4AddBtn);
    // The lambda keeps the bare kernel pointer, so the context must not be used after that kernel
    // is gone. Without a kernel transferState is not set here.
    if (TTOLKKernel* kernel = core.RFKernel.get())
        ctx.transferState = [kernel](TTOLKElement* e) { return kernel->GetElementState(e, false); };
    return ctx;
}

void AddTreePopupViewSteps(TMainWindowCore& core) {
    core.ProjectViewSteps.Add(
        "TreePopup",
        [&core] {
            core.PopupElement = nullptr;
            core.PopupObject = nullptr;
            SetTreeCopySource(core, 0, nullptr);
        },
        nullptr);
}
