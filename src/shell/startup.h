#pragma once

namespace brannoc {

struct SessionState;

// Binds the session's hooks: the login filling and the history writer. The page handlers need
// no binding: they are rows of the routing table.
void BindSessionHooks(SessionState& session);

// Start-up steps in order: line break and quote, guild base addresses, records folder,
// CssHeader, the start page, the unit database. A failing step does not stop the later ones;
// the last failure is shown at the end unless it was a path or file access error.
void StartUp(SessionState& session);

// Whether the end may ask the player about records that can't be written.
enum class EndQuestions { Ask, None };

// The window is closing: the current mage's history is recorded and every kept record written.
// While some can't be, the player is asked to retry or to discard them. Never refuses. An end the
// desktop or a signal asks for has no time for questions: one more try, and what still can't be
// written is named on standard error.
void ShutDown(SessionState& session, EndQuestions questions = EndQuestions::Ask);

}  // namespace brannoc
