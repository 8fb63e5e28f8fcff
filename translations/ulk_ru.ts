<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>MdiHost</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>The datalog viewer is not built into this program yet:
%1</source>
        <translation>Просмотрщик журнала данных ещё не встроен в эту программу:
%1</translation>
    </message>
    <message>
        <source>Device Discovery</source>
        <translation>Поиск устройств</translation>
    </message>
    <message>
        <source>Device discovery is not built into this program yet.</source>
        <translation>Поиск устройств ещё не встроен в эту программу.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>ULKVazu5 1.4.11</source>
        <translation>ULKVazu5 1.4.11</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Английский</translation>
    </message>
    <message>
        <source>&amp;Polish</source>
        <translation>&amp;Польский</translation>
    </message>
    <message>
        <source>&amp;Russian</source>
        <translation>&amp;Русский</translation>
    </message>
    <message>
        <source>ULK datalog (*.ulk)</source>
        <translation>Журнал данных ULK (*.ulk)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Unable to create registry key Software\Embarcadero\Locales</source>
        <translation>Невозможно создать раздел реестра Software\Embarcadero\Locales</translation>
    </message>
    <message>
        <source>Unable to start %1%2 again.
The new language applies at the next start.</source>
        <translation>Не удалось повторно запустить %1%2.
Новый язык будет применён при следующем запуске.</translation>
    </message>
</context>
</TS>
