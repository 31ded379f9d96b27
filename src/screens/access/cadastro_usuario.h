#pragma once
// The users who may sign in to the suite: working hours, situation, access
// level and password. The password is stored encoded, as every program of the
// suite reads it; one stored in a form that does not decode is shown empty,
// with a message naming the user, and stays as stored until a new one is typed.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroUsuario(const QString& programa);

} // namespace qpx::screens
