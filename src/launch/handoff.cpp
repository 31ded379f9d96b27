#include "launch/handoff.h"

#include "platform/ansi.h"
#include "platform/winpath.h"
#include "services/textpieces.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace qpx::launch {

QString caminhoArquivoChamada(const QString& diretorioBD)
{
    const QString pasta =
        diretorioBD.size() >= 5 ? diretorioBD.left(diretorioBD.size() - 5) : QString();
    return QStringLiteral("C:") + pasta + QStringLiteral("qpx_cadastro.ini");
}

namespace {

enum class Tipo { Inteiro, Texto, Data, Logico, Fixo };

// The checks below are written out rather than as regular expressions: the
// hand-off file is read while the program starts, where compiling the
// expressions cost more than reading the whole file.
bool soDigitos(QStringView t)
{
    return !t.isEmpty() && text::allAsciiDigits(t);
}

// Digits with at most one "." or "," among or around them: "1", "1,5", "2.", ",5".
bool ehNumero(QStringView t)
{
    const QStringView u = text::withoutSign(t);
    qsizetype p = 0;
    while (p < u.size() && u[p] != u'.' && u[p] != u',')
        ++p;
    if (p == u.size()) return soDigitos(u);
    const QStringView inteira = u.left(p);
    const QStringView fracao = u.mid(p + 1);
    if (inteira.isEmpty()) return soDigitos(fracao);
    return soDigitos(inteira) && text::allAsciiDigits(fracao);
}

bool leInteiro(const QString& v, qint16& out, QString& motivo)
{
    const QString t = v.trimmed();
    if (!soDigitos(text::withoutSign(t))) {
        motivo = QStringLiteral("não é um número inteiro");
        return false;
    }
    bool ok = false;
    const qlonglong n = t.size() > 18 ? 0 : t.toLongLong(&ok);
    if (!ok || n < -32768 || n > 32767) {
        motivo = QStringLiteral("está fora do intervalo de -32768 a 32767");
        return false;
    }
    out = static_cast<qint16>(n);
    return true;
}

bool leLogico(const QString& v, bool& out, QString& motivo)
{
    const QString t = v.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Verdadeiro"), Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    // Any number: zero is False, everything else True.
    if (ehNumero(t)) {
        out = std::any_of(t.begin(), t.end(),
                          [](QChar c) { return text::isAsciiDigit(c) && c != u'0'; });
        return true;
    }
    motivo = QStringLiteral("não é True, False nem um número");
    return false;
}

// Dates come in the Brazilian regional form: day/month/year.
bool leData(const QString& v, QDate& out, QString& motivo)
{
    // Day and month of one or two digits, the year of two or four, the
    // parts separated by "/", "." or "-".
    const QString t = v.trimmed();
    QStringView resto(t);
    auto digitos = [&resto](qsizetype menor, qsizetype maior, int& valor) {
        qsizetype n = 0;
        while (n < resto.size() && text::isAsciiDigit(resto[n]))
            ++n;
        if (n < menor || n > maior) return qsizetype(0);
        valor = resto.left(n).toInt();
        resto = resto.mid(n);
        return n;
    };
    auto separador = [&resto] {
        if (resto.isEmpty() || !QStringView(u"/.-").contains(resto.front())) return false;
        resto = resto.mid(1);
        return true;
    };
    int dia = 0, mes = 0, ano = 0;
    qsizetype digitosAno = 0;
    if (digitos(1, 2, dia) && separador() && digitos(1, 2, mes) && separador() &&
        (digitosAno = digitos(2, 4, ano)) != 0 && digitosAno != 3 && resto.isEmpty()) {
        if (digitosAno == 2) ano += ano < 30 ? 2000 : 1900; // the Windows two-digit year window
        const QDate d(ano, mes, dia);
        if (d.isValid()) {
            out = d;
            return true;
        }
    }
    motivo = QStringLiteral("não é uma data válida no formato dd/mm/aaaa");
    return false;
}

struct Campo
{
    const char* chave;
    Tipo tipo;
    int tamanho; // for fixed-length texts
    std::function<void(DadosChamadaT&, const QVariant&)> guarda;
};

template <typename T> auto membro(T DadosChamadaT::*m)
{
    return [m](DadosChamadaT& d, const QVariant& v) { d.*m = v.value<T>(); };
}

const std::array<Campo, 20>& campos()
{
    static const std::array<Campo, 20> tabela = {{
        {"Empresa=", Tipo::Inteiro, 0, membro(&DadosChamadaT::Empresa)},
        {"NomeEmpresa=", Tipo::Texto, 0, membro(&DadosChamadaT::NomeEmpresa)},
        {"CidadeEmpresa=", Tipo::Texto, 0, membro(&DadosChamadaT::CidadeEmpresa)},
        {"Programa=", Tipo::Texto, 0, membro(&DadosChamadaT::Programa)},
        {"Usuario=", Tipo::Inteiro, 0, membro(&DadosChamadaT::Usuario)},
        {"NomeUsuario=", Tipo::Texto, 0, membro(&DadosChamadaT::NomeUsuario)},
        {"NivelAcessoUsuario=", Tipo::Inteiro, 0, membro(&DadosChamadaT::NivelAcessoUsuario)},
        {"DataDef=", Tipo::Data, 0, membro(&DadosChamadaT::DataDef)},
        {"FlagLmc=", Tipo::Inteiro, 0, membro(&DadosChamadaT::FlagLmc)},
        {"ImpressoraMatricial=", Tipo::Logico, 0, membro(&DadosChamadaT::ImpressoraMatricial)},
        {"CaixaUnificado=", Tipo::Logico, 0, membro(&DadosChamadaT::CaixaUnificado)},
        {"ContaBancaria=", Tipo::Fixo, 10, membro(&DadosChamadaT::ContaBancaria)},
        {"NomeContaBancaria=", Tipo::Texto, 0, membro(&DadosChamadaT::NomeContaBancaria)},
        {"EmpresaInicial=", Tipo::Inteiro, 0, membro(&DadosChamadaT::EmpresaInicial)},
        {"EmpresaFinal=", Tipo::Inteiro, 0, membro(&DadosChamadaT::EmpresaFinal)},
        {"DataInicial=", Tipo::Data, 0, membro(&DadosChamadaT::DataInicial)},
        {"DataFinal=", Tipo::Data, 0, membro(&DadosChamadaT::DataFinal)},
        {"PeriodoInicial=", Tipo::Fixo, 1, membro(&DadosChamadaT::PeriodoInicial)},
        {"PeriodoFinal=", Tipo::Fixo, 1, membro(&DadosChamadaT::PeriodoFinal)},
        {"Automacao=", Tipo::Logico, 0, membro(&DadosChamadaT::Automacao)},
    }};
    return tabela;
}

QString mostra(const QString& valor)
{
    // Keeps the report readable when the file holds a huge or binary value.
    QString v = valor.left(60);
    for (QChar& c : v)
        if (c.unicode() < 32) c = QLatin1Char('?');
    return valor.size() > 60 ? v + QStringLiteral("...") : v;
}

} // namespace

bool leDadosChamada(const QByteArray& conteudo, DadosChamadaT& dados, ErroChamada* erro)
{
    const QString texto = ansi::decode(conteudo);
    qsizetype pos = 0;
    int numero = 0;
    const qsizetype n = texto.size();
    while (pos < n) {
        // A line ends at CR LF, CR or LF.
        qsizetype fim = pos;
        while (fim < n && texto[fim] != QLatin1Char('\r') && texto[fim] != QLatin1Char('\n'))
            ++fim;
        const QStringView linha = QStringView(texto).mid(pos, fim - pos);
        pos = fim;
        if (pos < n && texto[pos] == QLatin1Char('\r')) ++pos;
        if (pos < n && texto[pos] == QLatin1Char('\n')) ++pos;
        ++numero;

        for (const Campo& c : campos()) {
            const QLatin1String chave(c.chave);
            if (!linha.startsWith(chave)) continue;
            const QString valor = linha.mid(chave.size()).toString();
            QString motivo;
            bool ok = true;
            switch (c.tipo) {
            case Tipo::Inteiro: {
                qint16 v = 0;
                ok = leInteiro(valor, v, motivo);
                if (ok) c.guarda(dados, QVariant::fromValue(v));
                break;
            }
            case Tipo::Logico: {
                bool v = false;
                ok = leLogico(valor, v, motivo);
                if (ok) c.guarda(dados, v);
                break;
            }
            case Tipo::Data: {
                QDate v;
                ok = leData(valor, v, motivo);
                if (ok) c.guarda(dados, v);
                break;
            }
            case Tipo::Texto:
                c.guarda(dados, valor);
                break;
            case Tipo::Fixo:
                c.guarda(dados, valor.left(c.tamanho).leftJustified(c.tamanho, QLatin1Char(' ')));
                break;
            }
            if (!ok) {
                if (erro) {
                    erro->linha = numero;
                    erro->chave = chave;
                    erro->valor = valor;
                    erro->descricao = QStringLiteral("Linha %1: o valor \"%2\" de %3 %4.")
                                          .arg(numero)
                                          .arg(mostra(valor), QString(chave), motivo);
                }
                return false;
            }
            break;
        }
    }
    return true;
}

namespace {

// The hand-off file of this station's settings, as Windows names it.
QString arquivoChamadaDaEstacao()
{
    return caminhoArquivoChamada(globals().ConfiguracaoLocal.DiretorioBD);
}

std::filesystem::path caminhoDoSistema(const QString& caminho)
{
    return std::filesystem::path(QFile::encodeName(caminho).toStdString());
}

// Puts the taken file back under the menu's name, unless the menu has written a
// newer one there meanwhile: that one is the user's latest choice and stays,
// and the taken one, superseded, goes.
void devolve(const QString& tomado, const QString& original)
{
#ifdef Q_OS_UNIX
    // A hard link is created only where the name is free, in one step.
    if (::link(QFile::encodeName(tomado).constData(), QFile::encodeName(original).constData()) ==
        0) {
        QFile::remove(tomado);
        return;
    }
    if (errno == EEXIST) {
        QFile::remove(tomado);
        return;
    }
    // File systems without hard links: the short race below is the best they allow.
#endif
    if (QFileInfo::exists(original)) {
        QFile::remove(tomado);
        return;
    }
    std::error_code ec;
    std::filesystem::rename(caminhoDoSistema(tomado), caminhoDoSistema(original), ec);
}

} // namespace

std::optional<QByteArray> espiaQpxCadastroIni()
{
    QFile arquivo(winpath::map(arquivoChamadaDaEstacao()));
    if (!arquivo.open(QIODevice::ReadOnly)) return std::nullopt;
    return arquivo.readAll();
}

ResultadoChamada LeQpxCadastroIni(QString* descricaoErro, QByteArray* conteudoLido)
{
    const QString caminho = arquivoChamadaDaEstacao();
    const QString doMenu = winpath::map(caminho);
    // The menu may write the next hand-off file while this run reads the current
    // one (a user choosing a second register quickly). Taken first under a name
    // of this run's own, the file read is the file deleted; a newer one keeps
    // the menu's name for the run that the menu starts for it.
    const QString tomado =
        doMenu + QStringLiteral(".%1.lendo").arg(QCoreApplication::applicationPid());
    std::error_code ec;
    std::filesystem::rename(caminhoDoSistema(doMenu), caminhoDoSistema(tomado), ec);
    if (ec == std::errc::no_such_file_or_directory) return ResultadoChamada::SemArquivo;
    if (ec) {
        if (descricaoErro)
            *descricaoErro = QStringLiteral("Não foi possível ler o arquivo de chamada %1: %2")
                                 .arg(caminho, QString::fromLocal8Bit(ec.message().c_str()));
        return ResultadoChamada::ErroArquivo;
    }

    QFile arquivo(tomado);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        if (descricaoErro)
            *descricaoErro = QStringLiteral("Não foi possível ler o arquivo de chamada %1: %2")
                                 .arg(caminho, arquivo.errorString());
        devolve(tomado, doMenu);
        return ResultadoChamada::ErroArquivo;
    }
    const QByteArray conteudo = arquivo.readAll();
    arquivo.close();
    if (conteudoLido) *conteudoLido = conteudo;

    DadosChamadaT dados;
    ErroChamada erro;
    const bool ok = leDadosChamada(conteudo, dados, &erro);
    globals().DadosChamada = dados;
    if (!ok) {
        if (descricaoErro)
            *descricaoErro = QStringLiteral("Erro de conversão no arquivo de chamada %1.\n%2")
                                 .arg(caminho, erro.descricao);
        // Left in place for the user to see and fix.
        devolve(tomado, doMenu);
        return ResultadoChamada::ErroConversao;
    }
    // Under this run's own name the file can no longer open a screen again, so
    // a delete that fails leaves a stray file, not a wrong start.
    arquivo.remove();
    return ResultadoChamada::Lido;
}

} // namespace qpx::launch
