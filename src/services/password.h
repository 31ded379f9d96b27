#pragma once
// The stored form of user and employee passwords, shared with the suite's other
// programs: the password in upper case, each character moved up by a fixed
// offset in the Windows-1252 code page. Every program must use the same offset,
// so it is read from the machine's settings file, [SEGURANCA] DeslocamentoSenha
// of qpx.ini (a whole number from 1 to 127); the suite's value is the default.
//
// A character outside the code page, or one that the offset would carry past
// 255 (or below 0 when decoding), makes the whole operation fail with a message
// the screen can show; nothing is half converted. Messages never contain the
// password, and nothing here logs.
#include <QString>
#include <optional>

namespace qpx {

inline constexpr int kDeslocamentoSenhaPadrao = 7;
inline constexpr char kSecaoSenha[] = "SEGURANCA";
inline constexpr char kChaveDeslocamentoSenha[] = "DeslocamentoSenha";

struct ResultadoSenha
{
    QString texto; // the converted text; empty on failure
    QString erro;  // why it failed; empty on success

    bool ok() const { return erro.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// The offset in qpx.ini, the default when the key is absent or empty, or
// nullopt when it holds anything but a whole number from 1 to 127.
std::optional<int> DeslocamentoSenha();

ResultadoSenha CodificaSenha(const QString& senha);
ResultadoSenha DecodificaSenha(const QString& codificada);

// The same with an explicit offset (1 to 127).
ResultadoSenha CodificaSenha(const QString& senha, int deslocamento);
ResultadoSenha DecodificaSenha(const QString& codificada, int deslocamento);

} // namespace qpx
