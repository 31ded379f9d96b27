#include "scriptedmessages.h"

namespace qpx::test {

MsgAnswer ScriptedMessages::show(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons)
{
    shown.append({text, title, icon, buttons});
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return answers.isEmpty() ? MsgAnswer::No : answers.takeFirst();
}

} // namespace qpx::test
