// A program-wide reference to one window, named like the window (frmmain, frmPicture). Using it
// while it is empty creates a fresh window and runs its start-up, Initialize then Load; clearing
// it forgets the window but leaves an open window open. The window class provides Initialize()
// and Load(); either may clear the reference (a refused start-up), and then the reference stays
// empty and get() gives nullptr. The reference makes its windows with the maker it was given
// (setMaker), which hands them what they share; without one, with the window's own default
// constructor, and a window that has none is not made.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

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
        Form* form = make();
        if (!form)
            return nullptr;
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

    void setMaker(std::function<Form*()> maker) { m_maker = std::move(maker); }

    // The window as it is, without creating one.
    Form* peek() const { return m_form; }
    bool isEmpty() const { return m_form.isNull(); }
    void clear() { m_form.clear(); }

private:
    Form* make() const
    {
        if (m_maker)
            return m_maker();
        if constexpr (std::is_default_constructible_v<Form>)
            return new Form();
        return nullptr;
    }

    QPointer<Form> m_form;
    std::function<Form*()> m_maker;
};

} // namespace platform
