#include "orderfixtures.h"

#include <QFile>

namespace orderfixtures {

OrderSnapshot completeOrder()
{
    OrderSnapshot o;
    o.txtSENDate = QStringLiteral("6/20/2026");
    o.txtSENTime = QStringLiteral("9:15:00 AM");
    o.txtSENCustomer = QStringLiteral("  Ren\u00e9e Dubois ");
    o.txtSENAddress = QStringLiteral("12 Main St");
    o.txtSENCity = QStringLiteral("Charleston");
    o.txtSENState = QStringLiteral("WV");
    o.txtSENZip = QStringLiteral("25301");
    o.txtSENHomePH = QStringLiteral("304-555-0101");
    o.txtPAYccnumber = QStringLiteral("4111 1111 1111 1111");
    o.txtPAYexpdate = QStringLiteral("09/27");
    o.cmbcontacttypeListIndex = 2;
    o.cmbcontacttypeText = QStringLiteral("Wire in");
    o.cmbPAYWireText = QStringLiteral("2");
    o.txtPAYFloristName = QStringLiteral("Petals & Co");
    o.txtPAYFloristCity = QStringLiteral("Dayton");
    o.txtPAYFloristPH = QStringLiteral("937-555-0188");
    o.txtPAYPersonSpoke = QStringLiteral("Ann");
    o.txtPAYFloristNumber = QStringLiteral("F-1001");
    o.occasion = QStringLiteral("OptCAR3");
    o.txtDELDevliverto = QStringLiteral("Mary Smith");
    o.txtDELAddress = QStringLiteral("4 Oak Ave");
    o.txtDELCity = QStringLiteral("Huntington");
    o.txtDELState = QStringLiteral("WV");
    o.txtDELZip = QStringLiteral("25701");
    o.txtDELHomePH = QStringLiteral("304-555-0199");
    o.txtDELDTime = QStringLiteral("3:00 PM");
    o.txtDELDDate = QStringLiteral("6/26/2026");
    o.txtDELSpecial = QStringLiteral("Leave at back door  ");
    o.txtDELDirections = QStringLiteral("  Past the church");
    o.chkADDDiscountValue = 1;
    o.txtADDDiscount = QStringLiteral("5");
    o.txtADDdeliverycharge = QStringLiteral("7.50");
    o.txtADDRelaycharge = QStringLiteral("3.00");
    o.lblADDSubtotalresultCaption = QStringLiteral("87.5");
    o.chkADDtaxfreeValue = 0;
    o.lblADDTaxresultCaption = QStringLiteral(".06 TAX");
    o.txtADDTotal = QStringLiteral("98.15");
    o.List1 = QStringList { QStringLiteral("Dozen red roses"), QStringLiteral("Glass vase"),
        QStringLiteral("Caf\u00e9 roses") };
    o.List2 = QStringList { QStringLiteral("45.00"), QStringLiteral("12.50"), QStringLiteral("\u20ac30") };
    o.txtCARCard = QStringLiteral("Happy birthday, Mary!\nLove, Ren\u00e9e");
    o.txtCAROther = QStringLiteral("Surprise party");
    return o;
}

QByteArray completeOrderFile()
{
    return QByteArray("6/20/2026\r\n"
                      "9:15:00 AM\r\n"
                      "  Ren\xE9"
                      "e Dubois \r\n"
                      "12 Main St\r\n"
                      "Charleston\r\n"
                      "WV\r\n"
                      "25301\r\n"
                      "304-555-0101\r\n"
                      "\r\n"
                      "4111 1111 1111 1111\r\n"
                      "09/27\r\n"
                      "2\r\n"
                      "Petals & Co\r\n"
                      "Dayton\r\n"
                      "937-555-0188\r\n"
                      "Ann\r\n"
                      "F-1001\r\n"
                      " 2 \r\n"
                      "OptCAR3\r\n"
                      "Mary Smith\r\n"
                      "4 Oak Ave\r\n"
                      "Huntington\r\n"
                      "WV\r\n"
                      "25701\r\n"
                      "304-555-0199\r\n"
                      "\r\n"
                      "3:00 PM\r\n"
                      "6/26/2026\r\n"
                      " 1 \r\n"
                      "5\r\n"
                      "7.50\r\n"
                      "3.00\r\n"
                      "87.5\r\n"
                      " 0 \r\n"
                      ".06 TAX\r\n"
                      "98.15\r\n"
                      " ***STARTING MULTI LISTING***\r\n"
                      "Dozen red roses\r\n"
                      "Glass vase\r\n"
                      "Caf\xE9 roses\r\n"
                      "***END LIST1***\r\n"
                      "45.00\r\n"
                      "12.50\r\n"
                      "\x80"
                      "30\r\n"
                      "***END LIST2***\r\n"
                      "Happy birthday, Mary!\r\n"
                      "Love, Ren\xE9"
                      "e\r\n"
                      "***END CARD***\r\n"
                      "Surprise party\r\n"
                      "***END OTHER DESCRIPTION***\r\n"
                      "Leave at back door  \r\n"
                      "***END SPECIAL***\r\n"
                      "  Past the church\r\n"
                      "***END DIRECTIONS***\r\n");
}

QList<QByteArray> lines(const QByteArray& file)
{
    QList<QByteArray> out = file.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray& line : out) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace orderfixtures
