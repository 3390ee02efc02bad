/* Emscripten's allocator tells its JavaScript host when memory has grown; a
   WASI host has nothing to do then, so the call ends here rather than being
   imported. */
void emscripten_notify_memory_growth(int memory_index);

void emscripten_notify_memory_growth(int memory_index)
{
    (void)memory_index;
}
