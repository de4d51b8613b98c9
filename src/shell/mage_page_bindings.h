#pragma once

namespace brannoc {

struct SessionState;

// The History button: the page of the current mage's best figures, or on the status line why
// there is none.
void ShowHistoryCommand(SessionState& session);

// The "testhero" answer of the custom address box: the hero page handler applied to the page
// on show; what it returns replaces the body (nothing when the page holds no hero). A failure
// is shown the way a failing window command is.
void TestHeroCommand(SessionState& session);

}  // namespace brannoc
