// The complete order of orderfixtures.h on a fresh order form, and the form's values, to show that
// writing the file changed none of them.
#pragma once

#include <QString>
#include <QStringList>

namespace forms {
class frmmain;
}

namespace orderfixtures {

// A fresh order form holding the complete order with the given customer (orderentry::fillOrder),
// or nullptr.
forms::frmmain* formWithOrder(const QString& customer = QStringLiteral("Smith"));

// Every value the order file is made from, as text, in file order.
QStringList formValues(const forms::frmmain* form);

} // namespace orderfixtures
