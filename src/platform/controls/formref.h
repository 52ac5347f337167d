// A program-wide reference to one window, named like the window (frmmain, frmPicture). Using it
// while it is empty creates a fresh window and runs its start-up, Initialize then Load; clearing
// it forgets the window but leaves an open window open. The window class provides Initialize()
// and Load(); either may clear the reference (a refused start-up), and then the reference stays
// empty and get() gives nullptr.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

template <class Form> class FormRef final
{
public:
    FormRef() = default;
    FormRef(const FormRef&) = delete;
    FormRef& operator=(const FormRef&) = delete;

    Form* get()
    {
        if (m_form)
            return m_form;
        auto* form = new Form();
        m_form = form;
        form->Initialize();
        if (m_form == form)
            form->Load();
        if (m_form != form) {
            form->hide();
            form->deleteLater();
            return nullptr;
        }
        return form;
    }
    Form* operator->() { return get(); }

    // The window as it is, without creating one.
    Form* peek() const { return m_form; }
    bool isEmpty() const { return m_form.isNull(); }
    void clear() { m_form.clear(); }

private:
    QPointer<Form> m_form;
};

} // namespace platform
