#include "services/messages.h"

namespace qpx {
namespace {
class SilentMessages final : public MessageService
{
  public:
    MsgAnswer show(const QString&, const QString&, MsgIcon, MsgButtons buttons) override
    {
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
    }
};
SilentMessages g_silent;
MessageService* g_current = nullptr;
} // namespace

MessageService& messages()
{
    return g_current ? *g_current : g_silent;
}

void setMessageService(MessageService* service)
{
    g_current = service;
}

} // namespace qpx
