#pragma once
// Run-time state shared by every screen of one run: what the settings file and
// the hand-off file said, and the text a lookup hands back to its register.
#include <QDate>
#include <QString>

namespace qpx {

struct ConfiguracaoLocalT
{
    QString Drive;
    QString DiretorioBD;
    QString NomeBancoDados;
};

// One field per key of the hand-off file; every field starts at its type's empty value.
struct DadosChamadaT
{
    qint16 Empresa = 0;
    QString NomeEmpresa;
    QString CidadeEmpresa;
    QString Programa;
    qint16 Usuario = 0;
    QString NomeUsuario;
    qint16 NivelAcessoUsuario = 0;
    QDate DataDef; // a null QDate is the zero date
    qint16 FlagLmc = 0;
    bool ImpressoraMatricial = false;
    bool CaixaUnificado = false;
    QString ContaBancaria; // always 10 characters once read
    QString NomeContaBancaria;
    qint16 EmpresaInicial = 0;
    qint16 EmpresaFinal = 0;
    QDate DataInicial;
    QDate DataFinal;
    QString PeriodoInicial; // always 1 character once read
    QString PeriodoFinal;
    bool Automacao = false;
};

struct GlobalState
{
    ConfiguracaoLocalT ConfiguracaoLocal;
    bool BancoAccess = false;
    bool BancoMySql = false;
    bool BancoSqlServer = false;
    bool BancoOracle = false;
    QString StringConexaoControles;
    DadosChamadaT DadosChamada;
    QString RetornoPesquisa;
};

// The one instance of the run. Tests reset it with `globals() = GlobalState{}`.
GlobalState& globals();

} // namespace qpx
