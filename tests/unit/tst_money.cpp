// The money type at the ends of its range: whole amounts, negation and the
// decimal text of the database never wrap around.
#include "services/money.h"

#include <QTest>
#include <limits>

using qpx::Money;

namespace qpx {
// QCOMPARE finds this overload through the namespace of Money, so it must stay in qpx. It returns
// a buffer allocated by QTest::toString, which QCOMPARE frees.
char* toString(const Money& m)
{
    return QTest::toString(m.toDecimalString());
}
} // namespace qpx

namespace {
constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinUnits = std::numeric_limits<std::int64_t>::min();
// The division drops the remainder 5807, so fractions up to .5807 still fit above this whole
// amount.
constexpr std::int64_t kMaxWhole = kMaxUnits / Money::kScale; // 922 337 203 685 477
} // namespace

// The cases sit on both sides of each limit and tell two policies apart: fromInteger and negation
// clamp to the nearest end, whereas fromIntegerExact and fromDecimalString return an empty
// optional.
class TestMoney : public QObject
{
    Q_OBJECT

  private slots:
    void wholeAmounts_data()
    {
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << true << "0.0000";
        QTest::newRow("largest") << qint64(kMaxWhole) << true << "922337203685477.0000";
        QTest::newRow("smallest") << qint64(-kMaxWhole) << true << "-922337203685477.0000";
        QTest::newRow("one past the largest")
            << qint64(kMaxWhole + 1) << false << "922337203685477.5807";
        QTest::newRow("a quadrillion")
            << qint64(1000000000000000) << false << "922337203685477.5807";
        // The negative end lies one unit further out than the positive one, hence .5808 here
        // against .5807 above.
        QTest::newRow("one past the smallest")
            << qint64(-kMaxWhole - 1) << false << "-922337203685477.5808";
        QTest::newRow("int64 limit") << qint64(kMinUnits) << false << "-922337203685477.5808";
    }
    void wholeAmounts()
    {
        QFETCH(qint64, whole);
        QFETCH(bool, exact);
        QFETCH(QString, text);
        // Beyond the range a whole amount saturates, like every other operation.
        QCOMPARE(Money::fromInteger(whole).toDecimalString(), text);
        QCOMPARE(Money::fromIntegerExact(whole).has_value(), exact);
        // Guarded by exact, because the optional is empty in the other rows and must not be
        // dereferenced.
        if (exact) QCOMPARE(*Money::fromIntegerExact(whole), Money::fromInteger(whole));
    }

    void negationOfTheSmallestSaturates()
    {
        // The smallest value has no positive counterpart in 64 bits, so its negation stops at the
        // largest.
        QCOMPARE((-Money::fromUnits(kMinUnits)).units(), kMaxUnits);
        QCOMPARE((-Money::fromUnits(kMaxUnits)).units(), -kMaxUnits);
        QCOMPARE(-Money::fromInteger(5), Money::fromInteger(-5));
        // Signed overflow is not allowed in a constant expression, so a plain negation would fail
        // to compile here.
        static_assert((-Money::fromUnits(kMinUnits)).units() == kMaxUnits);
    }

    void decimalTextOutOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("largest") << "922337203685477.5807" << true;
        // Its digits without the sign are one unit past the positive limit, so a reader must not
        // refuse them before taking the sign into account.
        QTest::newRow("smallest") << "-922337203685477.5808" << true;
        QTest::newRow("one unit more") << "922337203685477.5808" << false;
        QTest::newRow("one unit less") << "-922337203685477.5809" << false;
        QTest::newRow("a quadrillion") << "1000000000000000" << false;
        QTest::newRow("decimal column's largest") << "999999999999999.9999" << false;
        QTest::newRow("many digits") << "99999999999999999999999999" << false;
    }
    void decimalTextOutOfRangeIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        const std::optional<Money> m = Money::fromDecimalString(text);
        QCOMPARE(m.has_value(), fits);
        // The fitting rows are written with four decimals, the form toDecimalString gives, so the
        // texts can be compared directly.
        if (fits) QCOMPARE(m->toDecimalString(), text);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
