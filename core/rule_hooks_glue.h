#pragma once
// Puts the backend client, the scene transition and the analytics component behind the
// rules' hooks. Start-up calls it once; calling it again changes nothing.
namespace vorn {

class RuleHooksGlue {
public:
    static void install();
};

}  // namespace vorn
