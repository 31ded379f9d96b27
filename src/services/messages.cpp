#include "services/messages.h"

#include "services/dailylog.h"

namespace qpx {
namespace {
class SilentMessages final : public MessageService
{
  protected:
    MsgAnswer present(const Message& message) override
    {
        return message.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
    }
};
SilentMessages g_silent;
MessageService* g_current = nullptr;
} // namespace

MsgAnswer MessageService::show(const Message& message)
{
    // The user has the box already: a log that cannot be written is not worth
    // two more, and their text would put the details in front of the user.
    if (!message.details.isEmpty()) gravaLinhaLogCupom(logLineOf(message));
    return present(message);
}

QString logLineOf(const Message& message)
{
    // The fixed text joins its sentences with line feeds; on one line the log
    // keeps one message per line.
    return message.title + QStringLiteral(" - ") + message.text.simplified() +
           QStringLiteral(" - Detalhes: ") + message.details;
}

MessageService& messages()
{
    return g_current ? *g_current : g_silent;
}

void setMessageService(MessageService* service)
{
    g_current = service;
}

} // namespace qpx
