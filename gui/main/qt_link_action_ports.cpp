/*
 * Gives the link actions the functions that open their three dialogs over the given window.
 */
#include "gui/main/qt_link_action_ports.h"

#include <QDialog>

#include "core/model/message_port.h"
#include "core/workspace/link_actions.h"
#include "gui/main/sens_dest_form.h"
#include "gui/main/sens_priority_form.h"
#include "gui/main/sens_retr_form.h"

void SetQtLinkActionPorts(TLinkActions& actions, QWidget& window) {
    // The functions keep this pointer and run later, so the window must outlive their use.
    QWidget* parent = &window;
    actions.Ports.RetrForm = [parent](TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj) {
        return ShowSensRetrForm(parent, owner, record, sensObj);
    };
    actions.Ports.DestForm = [parent](TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj) {
        return ShowSensDestForm(parent, owner, record, sensObj);
    };
    actions.Ports.PriorityForm = [parent](TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj) {
        // This form answers with a QDialog code, which is translated here; the other two results
        // pass through unchanged.
        return ShowSensPriorityForm(&owner, &record, sensObj, parent) == QDialog::Accepted ? mrOk : mrCancel;
    };
}
