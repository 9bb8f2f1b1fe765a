#pragma once
// Freeing on a worker: a long list takes a good part of a second to free (a
// million rows), and the window that lets go of it must not wait for that.
// One worker of the program's frees what it is handed, in order; it lives as
// long as the program and, at its end, frees what is left and is joined.
#include <memory>
#include <utility>

void Release_Held_In_Background(std::shared_ptr<void> held);

template <typename T>
void Release_In_Background(T &&value)
{
    Release_Held_In_Background(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
}
