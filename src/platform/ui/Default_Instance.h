#pragma once
// A window class's default instance, the one the rest of the program
// reaches: the first window of the class that is made, until it goes. The
// window holds one of these as its last member, so the record is taken
// before the window's controls go.
template <typename Window>
class Default_Instance {
public:
    Default_Instance(Window *&slot, Window *self) : m_slot(slot), m_self(self)
    {
        if (!m_slot)
            m_slot = self;
    }
    ~Default_Instance()
    {
        if (m_slot == m_self)
            m_slot = nullptr;
    }
    Default_Instance(const Default_Instance &) = delete;
    Default_Instance &operator=(const Default_Instance &) = delete;

private:
    Window *&m_slot;
    Window *m_self;
};

// The default instance, made when there is none.
template <typename Window>
Window *Made_Default_Instance(Window *&slot)
{
    if (!slot)
        slot = new Window;
    return slot;
}
