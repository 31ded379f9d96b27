#pragma once
// A message service for tests: records every box and answers Yes/No questions
// from a queue the test fills (No when the queue is empty, like the default button).
// Messages with details reach the daily log as on the desktop.
#include "services/messages.h"

#include <QList>
#include <QString>

namespace qpx::test {

using ShownMessage = Message;

class ScriptedMessages final : public MessageService
{
  public:
    ScriptedMessages() { setMessageService(this); }
    ~ScriptedMessages() override { setMessageService(nullptr); }

    void answer(MsgAnswer a) { answers.append(a); }
    void clear() { shown.clear(); }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QString lastTitle() const { return shown.isEmpty() ? QString() : shown.last().title; }
    QString lastDetails() const { return shown.isEmpty() ? QString() : shown.last().details; }

    QList<ShownMessage> shown;
    QList<MsgAnswer> answers;

  protected:
    MsgAnswer present(const Message& message) override;
};

} // namespace qpx::test
