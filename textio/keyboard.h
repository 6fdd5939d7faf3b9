// Where a console's answers and keys come from: the terminal, stdin, or a test script.
#pragma once

#include <optional>
#include <string>

namespace textio {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // One typed line without its end; nullopt when input has ended.
  virtual std::optional<std::string> ReadAnswer() = 0;
  // One key: a byte, or code 0 and a scan code for a key without a character. Without wait,
  // the empty text when no key is waiting. nullopt when input has ended.
  virtual std::optional<std::string> ReadKey(bool wait) = 0;
  virtual void DiscardPending() = 0;       // empties the keyboard buffer
  virtual bool EchoesAnswers() const = 0;  // the device itself shows what is typed
  virtual bool IsTerminal() const = 0;
};

}  // namespace textio
