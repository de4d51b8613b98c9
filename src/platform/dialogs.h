#pragma once

#include <string>

namespace brannoc {

inline constexpr const char* kProgramTitle = "Brannoc";

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, RetryDiscard };
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Discard };

// Modal message and input boxes. Both block the caller until closed; neither throws.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    virtual MessageResult MessageBox(const std::string& text,
                                     const std::string& title = kProgramTitle,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     MessageIcon icon = MessageIcon::None) = 0;

    // Returns the answer, or an empty text when the box was cancelled.
    virtual std::string InputBox(const std::string& prompt,
                                 const std::string& title = kProgramTitle,
                                 const std::string& defaultAnswer = "", bool masked = false) = 0;
};

}  // namespace brannoc
