<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>MemoryImage</name>
    <message>
        <source>Memory images (*.img);;All files (*)</source>
        <translation>Образы памяти (*.img);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Memory Image</source>
        <translation>Образ памяти</translation>
    </message>
    <message>
        <source>The memory was not saved.</source>
        <translation>Память не сохранена.</translation>
    </message>
    <message>
        <source>Open Memory Image</source>
        <translation>Открыть образ памяти</translation>
    </message>
    <message>
        <source>Save Memory Image As</source>
        <translation>Сохранить образ памяти как</translation>
    </message>
    <message>
        <source>The image is opened read-only: what changes in the memory is not written to it. File &gt; Memory &gt; Save Image As... keeps it in another file.</source>
        <translation>Образ открыт только для чтения: изменения памяти в него не записываются. Файл &gt; Память &gt; Сохранить образ как... сохранит её в другом файле.</translation>
    </message>
    <message>
        <source>The memory image &apos;%1&apos; does not hold up: the power-on check repairs its stored results. The file as it was is kept as &apos;%2&apos;.</source>
        <translation>Образ памяти «%1» повреждён: проверка при включении восстановит сохранённые результаты. Исходный файл сохранён как «%2».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is the memory image in use already</source>
        <translation>«%1» уже используется как образ памяти</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not exist</source>
        <translation>«%1» не существует</translation>
    </message>
    <message>
        <source>Open the other image anyway?</source>
        <translation>Всё равно открыть другой образ?</translation>
    </message>
    <message>
        <source>Open Demonstration</source>
        <translation>Открыть демонстрацию</translation>
    </message>
    <message>
        <source>The demonstration image is not installed (share/zolmar-demo/demo-memory.img beside the program).</source>
        <translation>Демонстрационный образ не установлен (share/zolmar-demo/demo-memory.img рядом с программой).</translation>
    </message>
    <message>
        <source>The instrument&apos;s memory is replaced by the demonstration&apos;s: four stored results and three stored setups. It is kept in no image; File &gt; Memory &gt; Save Image As... keeps it.

Continue?</source>
        <translation>Память прибора будет заменена демонстрационной: четыре сохранённых результата и три сохранённые настройки. Она не хранится ни в каком образе; Файл &gt; Память &gt; Сохранить образ как... сохранит её.

Продолжить?</translation>
    </message>
    <message>
        <source>Open the demonstration anyway?</source>
        <translation>Всё равно открыть демонстрацию?</translation>
    </message>
    <message>
        <source>memory image &apos;%1&apos; is in use by %2</source>
        <translation>образ памяти «%1» используется программой %2</translation>
    </message>
    <message>
        <source>Clear Memory</source>
        <translation>Очистить память</translation>
    </message>
    <message>
        <source>All settings, stored setups and stored results will be lost.

Continue?</source>
        <translation>Все настройки, сохранённые установки и результаты будут потеряны.

Продолжить?</translation>
    </message>
    <message>
        <source>The program tries again while it runs and when it ends.</source>
        <translation>Программа повторит попытку во время работы и при завершении.</translation>
    </message>
    <message>
        <source>(read-only)</source>
        <translation>(только чтение)</translation>
    </message>
    <message>
        <source>M&amp;emory</source>
        <translation>&amp;Память</translation>
    </message>
    <message>
        <source>&amp;Open Image...</source>
        <translation>&amp;Открыть образ...</translation>
    </message>
    <message>
        <source>Save Image &amp;As...</source>
        <translation>Сохранить образ &amp;как...</translation>
    </message>
    <message>
        <source>Open &amp;Demonstration</source>
        <translation>Открыть &amp;демонстрацию</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>О&amp;чистить</translation>
    </message>
    <message>
        <source>The instrument starts with an empty memory.</source>
        <translation>Прибор начнёт работу с пустой памятью.</translation>
    </message>
    <message>
        <source>Exit anyway?</source>
        <translation>Всё равно выйти?</translation>
    </message>
</context>
<context>
    <name>Movie</name>
    <message>
        <source>Play Movie</source>
        <translation>Воспроизвести ролик</translation>
    </message>
    <message>
        <source>Record Movie</source>
        <translation>Записать ролик</translation>
    </message>
    <message>
        <source>Delete Movie</source>
        <translation>Удалить ролик</translation>
    </message>
    <message>
        <source>Movie Recording</source>
        <translation>Запись ролика</translation>
    </message>
    <message>
        <source>Delete existing movie?</source>
        <translation>Удалить существующий ролик?</translation>
    </message>
    <message>
        <source>Movie not found</source>
        <translation>Ролик не найден</translation>
    </message>
    <message>
        <source>Cannot read the movie file</source>
        <translation>Не удаётся прочитать файл ролика</translation>
    </message>
    <message>
        <source>Cannot play the movie file</source>
        <translation>Не удаётся воспроизвести файл ролика</translation>
    </message>
    <message>
        <source>Cannot delete the movie file</source>
        <translation>Не удаётся удалить файл ролика</translation>
    </message>
    <message>
        <source>Cannot record: cannot write the movie file</source>
        <translation>Запись невозможна: не удаётся записать файл ролика</translation>
    </message>
    <message>
        <source>Recording stopped: cannot write the movie file</source>
        <translation>Запись остановлена: не удаётся записать файл ролика</translation>
    </message>
</context>
<context>
    <name>PcKey</name>
    <message>
        <source>Backspace</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Стрелка вверх</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Стрелка вниз</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Стрелка влево</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Стрелка вправо</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
</context>
<context>
    <name>Ui</name>
    <message>
        <source>Demo Display</source>
        <translation>Демонстрационный экран</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>LCD, 320 x 240 (*.png)</source>
        <translation>ЖКИ, 320 x 240 (*.png)</translation>
    </message>
    <message>
        <source>Demo Display, 640 x 480 (*.png)</source>
        <translation>Демонстрационный экран, 640 x 480 (*.png)</translation>
    </message>
    <message>
        <source>Save Screenshot</source>
        <translation>Сохранить снимок экрана</translation>
    </message>
    <message>
        <source>The screenshot could not be written: %1.</source>
        <translation>Не удалось записать снимок экрана: %1.</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Клавиатура</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Клавиша</translation>
    </message>
    <message>
        <source>PC keys</source>
        <translation>Клавиши ПК</translation>
    </message>
    <message>
        <source>Digits work on both keyboards.</source>
        <translation>Цифры работают на обеих клавиатурах.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Демонстрационный экран</translation>
    </message>
    <message>
        <source>&amp;Movie</source>
        <translation>&amp;Ролик</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Воспроизвести</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>&amp;Записать</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Open Movie...</source>
        <translation>&amp;Открыть ролик...</translation>
    </message>
    <message>
        <source>Save Recording &amp;As...</source>
        <translation>Сохранить запись &amp;как...</translation>
    </message>
    <message>
        <source>A&amp;ttract Mode</source>
        <translation>&amp;Автодемонстрация</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Недавние файлы</translation>
    </message>
    <message>
        <source>Save &amp;Screenshot...</source>
        <translation>Сохранить &amp;снимок экрана...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Zoom &amp;%1x</source>
        <translation>Масштаб &amp;%1x</translation>
    </message>
    <message>
        <source>Demo Display 2x</source>
        <translation>Демонстрационный экран 2x</translation>
    </message>
    <message>
        <source>Demo Display 3x</source>
        <translation>Демонстрационный экран 3x</translation>
    </message>
    <message>
        <source>Demo Display &amp;Full Screen</source>
        <translation>Демонстрационный экран во весь &amp;экран</translation>
    </message>
    <message>
        <source>Demo Display Full Screen &amp;On or Off</source>
        <translation>Демонстрационный экран: весь экран &amp;вкл/выкл</translation>
    </message>
    <message>
        <source>Demo Display on &amp;Screen</source>
        <translation>Демонстрационный экран на &amp;мониторе</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Keyboard</source>
        <translation>&amp;Клавиатура</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>О &amp;программе</translation>
    </message>
    <message>
        <source>%1 (PC: %2)</source>
        <translation>%1 (ПК: %2)</translation>
    </message>
    <message>
        <source>Movies (*.dat);;All files (*)</source>
        <translation>Ролики (*.dat);;Все файлы (*)</translation>
    </message>
    <message>
        <source>A recording is running: stop it with File &gt; Movie &gt; Record first.</source>
        <translation>Идёт запись: сначала остановите её командой Файл &gt; Ролик &gt; Записать.</translation>
    </message>
    <message>
        <source>Cannot play &apos;%1&apos;: %2.</source>
        <translation>Не удаётся воспроизвести «%1»: %2.</translation>
    </message>
    <message>
        <source>Open Movie</source>
        <translation>Открыть ролик</translation>
    </message>
    <message>
        <source>Save Recording As</source>
        <translation>Сохранить запись как</translation>
    </message>
    <message>
        <source>There is no recording to save: %1.</source>
        <translation>Нет записи для сохранения: %1.</translation>
    </message>
    <message>
        <source>The recording could not be saved: %1.</source>
        <translation>Не удалось сохранить запись: %1.</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Недавние файлы</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no longer there.</source>
        <translation>«%1» больше не существует.</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>&amp;Очистить список</translation>
    </message>
    <message>
        <source>Screen &amp;%1 (%2 x %3)</source>
        <translation>Монитор &amp;%1 (%2 x %3)</translation>
    </message>
    <message>
        <source>Open Memory Image</source>
        <translation>Открыть образ памяти</translation>
    </message>
    <message>
        <source>Replace the instrument&apos;s memory with the memory image &apos;%1&apos;?

The memory in use is written to its own image first, if it has one.</source>
        <translation>Заменить память прибора образом памяти «%1»?

Текущая память сначала записывается в свой образ, если он есть.</translation>
    </message>
    <message>
        <source>Play Movie</source>
        <translation>Воспроизвести ролик</translation>
    </message>
    <message>
        <source>Time Domain Reflectometer</source>
        <translation>Импульсный рефлектометр</translation>
    </message>
    <message>
        <source>Demo program</source>
        <translation>Демонстрационная программа</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message>
        <source>A&amp;ttract Mode (after %1 s)</source>
        <translation>&amp;Автодемонстрация (через %1 с)</translation>
    </message>
</context>
</TS>
