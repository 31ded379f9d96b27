#pragma once
// The message service of the desktop: every msgInformation/msgAsk/... of the
// program shows a modal QMessageBox whose buttons read as on a Portuguese
// desktop ("OK", "&Sim", "&Não"), S or N (with or without Alt) pressing them,
// and No preselected in questions; a message's details sit behind Qt's
// "Mostrar detalhes..." button. Installed once by main():
//
//   qpx::ui::QtMessageService service;
//   qpx::setMessageService(&service);
#include "services/messages.h"

namespace qpx::ui {

class QtMessageService final : public MessageService
{
  protected:
    MsgAnswer present(const Message& message) override;
};

} // namespace qpx::ui
