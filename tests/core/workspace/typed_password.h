#pragma once
#include <string>

#include "core/model/message_port.h"
#include "core/workspace/pass_setup_port.h"

// Answers the password dialog with the text the test gives, as a user typing it and pressing OK.
class TypedPassword final : public IPassSetupPort {
public:
    explicit TypedPassword(const std::string& typed) : typed_(typed) {}
    int ShowPassSetupForm(const std::string& /*caption*/, std::string& entry, int /*mode*/) override {
        entry = typed_;
        return mrOk;
    }

private:
    const std::string& typed_;
};
