#pragma once
// Every message box of the program goes through this one interface, so that the
// desktop shows a real box and a test can read what was shown and answer it.
//
// Users read messages, technicians read the engine's errors: a refusal shows
// its fixed text alone and carries the engine's reason as its details, which
// the desktop's box keeps behind its "Mostrar detalhes..." button and the
// daily log keeps for later:
//
//   msgInformation("Não foi possível incluir este registro.", "Erro de Verificação!",
//                  entidade.lastError());
#include <QString>

namespace qpx {

// None: a plain box, as the error trap of a confirmation shows its errors.
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct Message
{
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // For the technician (an engine's error); empty when there is none.
    QString details;
};

class MessageService
{
  public:
    virtual ~MessageService() = default;

    // Shows the message and waits for the answer. Details are written to the
    // daily log before the box shows, whatever service shows it.
    MsgAnswer show(const Message& message);
    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
    {
        return show(Message{text, title, icon, buttons, {}});
    }

  protected:
    // Yes/No boxes come with No preselected, as the suite's users expect.
    virtual MsgAnswer present(const Message& message) = 0;
};

// The service in use. Until one is installed a silent one answers Ok/No, so
// code without a screen (tools, tests of pure services) never blocks.
MessageService& messages();
// Installs a service (not owned); nullptr goes back to the silent one.
void setMessageService(MessageService* service);

// The daily log's line for a message with details: its title, its text on
// one line and the details as they came.
QString logLineOf(const Message& message);

inline void msgInformation(const QString& text, const QString& title, const QString& details = {})
{
    messages().show({text, title, MsgIcon::Information, MsgButtons::Ok, details});
}
inline void msgExclamation(const QString& text, const QString& title, const QString& details = {})
{
    messages().show({text, title, MsgIcon::Exclamation, MsgButtons::Ok, details});
}
inline void msgCritical(const QString& text, const QString& title, const QString& details = {})
{
    messages().show({text, title, MsgIcon::Critical, MsgButtons::Ok, details});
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
