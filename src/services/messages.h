#pragma once
// Every message box of the program goes through this one interface, so that the
// desktop shows a real box and a test can read what was shown and answer it.
#include <QString>

namespace qpx {

// None: a plain box, as the error trap of a confirmation shows its errors.
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class MessageService
{
  public:
    virtual ~MessageService() = default;
    // Yes/No boxes come with No preselected, as the suite's users expect.
    virtual MsgAnswer show(const QString& text, const QString& title, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// The service in use. Until one is installed a silent one answers Ok/No, so
// code without a screen (tools, tests of pure services) never blocks.
MessageService& messages();
// Installs a service (not owned); nullptr goes back to the silent one.
void setMessageService(MessageService* service);

inline void msgInformation(const QString& text, const QString& title)
{
    messages().show(text, title, MsgIcon::Information, MsgButtons::Ok);
}
inline void msgExclamation(const QString& text, const QString& title)
{
    messages().show(text, title, MsgIcon::Exclamation, MsgButtons::Ok);
}
inline void msgCritical(const QString& text, const QString& title)
{
    messages().show(text, title, MsgIcon::Critical, MsgButtons::Ok);
}
inline void msgPlain(const QString& text, const QString& title)
{
    messages().show(text, title, MsgIcon::None, MsgButtons::Ok);
}
// True when the user answered Yes.
inline bool msgAsk(const QString& text, const QString& title)
{
    return messages().show(text, title, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

} // namespace qpx
