#pragma once
// The company and accounting registers: the companies (stations) the suite
// manages, each company's chart of accounts under its level mask, and each
// company's bank accounts, whose bank list can open the bank register.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroEmpresa(const QString& programa);
QWidget* criaCadastroPlanoConta(const QString& programa);
QWidget* criaCadastroContaBancaria(const QString& programa);

} // namespace qpx::screens
