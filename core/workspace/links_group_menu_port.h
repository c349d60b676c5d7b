#pragma once

class TTOLKTreeSetup;

// The links view's group menu, opened for a group node of the inputs or outputs tree. The
// default does nothing, for runs without the links view.
class ILinksGroupMenuPort {
public:
    virtual ~ILinksGroupMenuPort() = default;
    // sender: the tree whose group node was clicked.
    virtual void VazbyAdvanceButtonClick(TTOLKTreeSetup& /*sender*/) {}
};
