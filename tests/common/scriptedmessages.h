#pragma once
// A message service for tests: records every box and answers Yes/No questions
// from a queue the test fills (No when the queue is empty, like the default button).
#include "services/messages.h"

#include <QList>
#include <QString>

namespace qpx::test {

struct ShownMessage
{
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

class ScriptedMessages final : public MessageService
{
  public:
    ScriptedMessages() { setMessageService(this); }
    ~ScriptedMessages() override { setMessageService(nullptr); }

    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override;

    void answer(MsgAnswer a) { answers.append(a); }
    void clear() { shown.clear(); }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QString lastTitle() const { return shown.isEmpty() ? QString() : shown.last().title; }

    QList<ShownMessage> shown;
    QList<MsgAnswer> answers;
};

} // namespace qpx::test
