/*
 * Records the message first, so Ok boxes are kept too, then takes queued answers oldest first.
 */
#include "scriptedmessages.h"

namespace qpx::test {

MsgAnswer ScriptedMessages::present(const Message& message)
{
    shown.append(message);
    if (message.buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return answers.isEmpty() ? MsgAnswer::No : answers.takeFirst();
}

} // namespace qpx::test
