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
        <translation>Просмотр журнала ещё не встроен в эту программу:
%1</translation>
    </message>
    <message>
        <source>Device Discovery</source>
        <translation>Поиск приборов</translation>
    </message>
    <message>
        <source>Device discovery is not built into this program yet.</source>
        <translation>Поиск приборов ещё не встроен в эту программу.</translation>
    </message>
</context>
<context>
    <name>TBattDbgTab</name>
    <message>
        <source>Real cap</source>
        <translation>Факт. ёмк.</translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Ёмк.</translation>
    </message>
    <message>
        <source>Aver curr</source>
        <translation>Ср. ток</translation>
    </message>
    <message>
        <source>Curr</source>
        <translation>Ток</translation>
    </message>
    <message>
        <source>Volt</source>
        <translation>Напр.</translation>
    </message>
    <message>
        <source>WorkTime</source>
        <translation>Время работы</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>Сек.</translation>
    </message>
    <message>
        <source>Ch state</source>
        <translation>Сост. заряда</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Флаги</translation>
    </message>
    <message>
        <source>WTime</source>
        <translation>Вр. работы</translation>
    </message>
    <message>
        <source>Charge Termination Flag. Set to 1 when ( VOLT &gt; VCHG ) AND ( 0 &lt; IAVG &lt; IMIN ) continuously for a period between two IAVG register updates ( 28s to 56s ). Cleared to 0 when RARC &lt; 90%</source>
        <translation>Флаг окончания заряда. Устанавливается в 1, когда ( VOLT &gt; VCHG ) И ( 0 &lt; IAVG &lt; IMIN ) непрерывно в течение периода между двумя обновлениями регистра IAVG ( от 28 с до 56 с ). Сбрасывается в 0, когда RARC &lt; 90%</translation>
    </message>
    <message>
        <source>Active Empty Flag. Set to 1 when VOLT &lt; VAE. Cleared to 0 when RARC &gt; 5%</source>
        <translation>Флаг разряда под нагрузкой. Устанавливается в 1, когда VOLT &lt; VAE. Сбрасывается в 0, когда RARC &gt; 5%</translation>
    </message>
    <message>
        <source>Standby Empty Flag. Set to 1 when RSRC &lt; 10%. Cleared to 0 when RSRC &gt; 15%</source>
        <translation>Флаг разряда в режиме ожидания. Устанавливается в 1, когда RSRC &lt; 10%. Сбрасывается в 0, когда RSRC &gt; 15%</translation>
    </message>
    <message>
        <source>Learn Flag – When set to 1, a charge cycle can be used to learn battery capacity.</source>
        <translation>Флаг обучения – если установлен в 1, цикл заряда можно использовать для определения ёмкости аккумулятора.</translation>
    </message>
    <message>
        <source>Under-Voltage Flag</source>
        <translation>Флаг пониженного напряжения</translation>
    </message>
    <message>
        <source>Power-On Reset Flag</source>
        <translation>Флаг сброса при включении питания</translation>
    </message>
    <message>
        <source>Batt Empty</source>
        <translation>Батарея разряжена</translation>
    </message>
    <message>
        <source>Batt Low</source>
        <translation>Низкий заряд батареи</translation>
    </message>
    <message>
        <source>Discharge</source>
        <translation>Разряд</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Заряд</translation>
    </message>
    <message>
        <source>Charge done</source>
        <translation>Заряд завершён</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Не определено</translation>
    </message>
</context>
<context>
    <name>TChartForm</name>
    <message>
        <source>Chart</source>
        <translation>График</translation>
    </message>
    <message>
        <source>&amp;Time</source>
        <translation>&amp;Время</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Дата</translation>
    </message>
    <message>
        <source>D&amp;ate &amp;&amp; Time</source>
        <translation>Да&amp;та &amp;&amp; время</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Экспорт</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;.</source>
        <translation>Не удалось записать файл «%1».</translation>
    </message>
</context>
<context>
    <name>TDeviceForm</name>
    <message>
        <source>Device №: </source>
        <translation>Прибор №: </translation>
    </message>
    <message>
        <source>Device removed</source>
        <translation>Прибор отключён</translation>
    </message>
    <message>
        <source>Set system flags:</source>
        <translation>Запись системных флагов:</translation>
    </message>
    <message>
        <source>Set num:</source>
        <translation>Запись номера:</translation>
    </message>
    <message>
        <source>Set gas settings:</source>
        <translation>Запись настроек газов:</translation>
    </message>
    <message>
        <source>Set coefficients CO:</source>
        <translation>Запись коэффициентов CO:</translation>
    </message>
    <message>
        <source>Set coefficients O2:</source>
        <translation>Запись коэффициентов O2:</translation>
    </message>
    <message>
        <source>Set time:</source>
        <translation>Установка времени:</translation>
    </message>
    <message>
        <source>Datalog erase:</source>
        <translation>Очистка журнала:</translation>
    </message>
    <message>
        <source>Set manuf. date:</source>
        <translation>Запись даты выпуска:</translation>
    </message>
    <message>
        <source>Set language:</source>
        <translation>Запись языка:</translation>
    </message>
    <message>
        <source>Set period:</source>
        <translation>Запись интервала журнала:</translation>
    </message>
    <message>
        <source>Set coefficients H2S:</source>
        <translation>Запись коэффициентов H2S:</translation>
    </message>
    <message>
        <source> Error!</source>
        <translation> Ошибка!</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Get settings</source>
        <translation>Считать настройки</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Сохранить шаблон</translation>
    </message>
    <message>
        <source>Save all settings as preset</source>
        <translation>Сохранить все настройки как шаблон</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>Set gas settings</source>
        <translation>Записать настройки газов</translation>
    </message>
    <message>
        <source>Set log interval</source>
        <translation>Задать интервал записи в журнал</translation>
    </message>
    <message>
        <source>Set language</source>
        <translation>Задать язык</translation>
    </message>
    <message>
        <source>Set device number</source>
        <translation>Задать номер прибора</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Установить время</translation>
    </message>
    <message>
        <source>Set system flags</source>
        <translation>Задать системные флаги</translation>
    </message>
    <message>
        <source>Set production date</source>
        <translation>Задать дату выпуска</translation>
    </message>
    <message>
        <source>S&amp;et O2</source>
        <translation>Записать &amp;O2</translation>
    </message>
    <message>
        <source>Set O2 coefficients</source>
        <translation>Записать коэффициенты O2</translation>
    </message>
    <message>
        <source>&amp;Set CO</source>
        <translation>Записать &amp;CO</translation>
    </message>
    <message>
        <source>Set CO coefficients</source>
        <translation>Записать коэффициенты CO</translation>
    </message>
    <message>
        <source>Se&amp;t H2S</source>
        <translation>Записать &amp;H2S</translation>
    </message>
    <message>
        <source>Set H2S coefficients</source>
        <translation>Записать коэффициенты H2S</translation>
    </message>
    <message>
        <source>Set C&amp;HEM3</source>
        <translation>Записать CH&amp;EM3</translation>
    </message>
    <message>
        <source>Set CHEM3 coefficients</source>
        <translation>Записать коэффициенты CHEM3</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Datalog</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Датчики</translation>
    </message>
    <message>
        <source>Metrology</source>
        <translation>Метрология</translation>
    </message>
    <message>
        <source>Debug sensors</source>
        <translation>Отладка датчиков</translation>
    </message>
    <message>
        <source>Debug batt</source>
        <translation>Отладка батареи</translation>
    </message>
    <message>
        <source>Manufacturing</source>
        <translation>Производство</translation>
    </message>
    <message>
        <source>Gas settings</source>
        <translation>Настройки газов</translation>
    </message>
    <message>
        <source>Alarm1 Thresold</source>
        <translation>Порог 1</translation>
    </message>
    <message>
        <source>Alarm2 Thresold</source>
        <translation>Порог 2</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Газ</translation>
    </message>
    <message>
        <source>Dimension</source>
        <translation>Ед. изм.</translation>
    </message>
    <message>
        <source>Zero Level, ppm</source>
        <translation>Уровень нуля, ppm</translation>
    </message>
    <message>
        <source>Analog channels amp</source>
        <translation>Усиление аналог. каналов</translation>
    </message>
    <message>
        <source>Zero Level Filter,ppm</source>
        <translation>Фильтр нуля, ppm</translation>
    </message>
    <message>
        <source>Max Thresold, ppm</source>
        <translation>Макс. порог, ppm</translation>
    </message>
    <message>
        <source>Bias:</source>
        <translation>Смещение:</translation>
    </message>
    <message>
        <source>Bias Negative</source>
        <translation>Отриц.</translation>
    </message>
    <message>
        <source>CH4</source>
        <translation>CH4</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Доп.</translation>
    </message>
    <message>
        <source>CO</source>
        <translation>CO</translation>
    </message>
    <message>
        <source>O2</source>
        <translation>O2</translation>
    </message>
    <message>
        <source>H2S</source>
        <translation>H2S</translation>
    </message>
    <message>
        <source>Display Model 2</source>
        <translation>Дисплей модели 2</translation>
    </message>
    <message>
        <source>CO-H2S Sensor Installed</source>
        <translation>Установлен датчик CO-H2S</translation>
    </message>
    <message>
        <source>Sensor Auto Zero</source>
        <translation>Автообнуление датчиков</translation>
    </message>
    <message>
        <source>Startup Delay:</source>
        <translation>Задержка запуска:</translation>
    </message>
    <message>
        <source>Log interval, sec.:</source>
        <translation>Интервал журнала, с:</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Польский</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source>№ device:</source>
        <translation>№ прибора:</translation>
    </message>
    <message>
        <source>Date/Time:</source>
        <translation>Дата/время:</translation>
    </message>
    <message>
        <source> Device info</source>
        <translation> Сведения о приборе</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source> FW version:</source>
        <translation> Версия ПО:</translation>
    </message>
    <message>
        <source>Product. year:</source>
        <translation>Год выпуска:</translation>
    </message>
    <message>
        <source>Current password:</source>
        <translation>Текущий пароль:</translation>
    </message>
    <message>
        <source> Coef. O2</source>
        <translation> Коэффициенты O2</translation>
    </message>
    <message>
        <source>Set default O2 Press. Coef.</source>
        <translation>Коэфф. давления O2 по умолчанию</translation>
    </message>
    <message>
        <source> Coef. CO</source>
        <translation> Коэффициенты CO</translation>
    </message>
    <message>
        <source> Coef. H2S</source>
        <translation> Коэффициенты H2S</translation>
    </message>
    <message>
        <source> Coef. CHEM3</source>
        <translation> Коэффициенты CHEM3</translation>
    </message>
    <message>
        <source> Flags </source>
        <translation> Флаги </translation>
    </message>
    <message>
        <source>Beep off</source>
        <translation>Звук выключен</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Отладка</translation>
    </message>
    <message>
        <source>Production date</source>
        <translation>Дата выпуска</translation>
    </message>
    <message>
        <source>Current: </source>
        <translation>Текущая: </translation>
    </message>
    <message>
        <source>Alarm2 threshold cannot be below Alarm1</source>
        <translation>Порог 2 не может быть ниже порога 1</translation>
    </message>
    <message>
        <source>Select a language first.</source>
        <translation>Сначала выберите язык.</translation>
    </message>
    <message>
        <source>Conversion error!</source>
        <translation>Ошибка преобразования!</translation>
    </message>
    <message>
        <source>Current verison of UlkTool support only devices with firware version from 2.26!</source>
        <translation>Текущая версия UlkTool поддерживает только приборы с версией прошивки от 2.26!</translation>
    </message>
    <message>
        <source>The request could not be sent.</source>
        <translation>Не удалось отправить запрос.</translation>
    </message>
    <message>
        <source>%1 could not be sent.</source>
        <translation>%1 не удалось отправить.</translation>
    </message>
</context>
<context>
    <name>TDiagnostics</name>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Очистить</translation>
    </message>
    <message>
        <source>Clear chart</source>
        <translation>Очистить график</translation>
    </message>
    <message>
        <source>&amp;Get</source>
        <translation>&amp;Считать</translation>
    </message>
    <message>
        <source>Get values</source>
        <translation>Считать значения</translation>
    </message>
    <message>
        <source>&amp;Poll</source>
        <translation>О&amp;прос</translation>
    </message>
    <message>
        <source>Poll sensors</source>
        <translation>Циклический опрос датчиков</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>С&amp;топ</translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation>Остановить опрос</translation>
    </message>
</context>
<context>
    <name>TFindForm</name>
    <message>
        <source>Charge fail</source>
        <translation>Ошибка заряда</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Заряд</translation>
    </message>
    <message>
        <source>The cradle %1 cannot be opened (%2). Install the udev rules file %3 and plug the cradle in again.</source>
        <translation>Не удалось открыть док-станцию %1 (%2). Установите файл правил udev %3 и подключите док-станцию заново.</translation>
    </message>
    <message>
        <source>Device Discovery</source>
        <translation>Поиск приборов</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>&amp;Manufacturing</source>
        <translation>&amp;Производство</translation>
    </message>
    <message>
        <source>Manufacturing</source>
        <translation>Производство</translation>
    </message>
    <message>
        <source>Device number</source>
        <translation>Номер прибора</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>No cradle attached. Connect a cradle to a USB port: it appears here.</source>
        <translation>Док-станция не подключена. Подключите док-станцию к порту USB — она появится здесь.</translation>
    </message>
</context>
<context>
    <name>TLogCsvWriter</name>
    <message>
        <source>The CSV file &quot;%1&quot; is the datalog it is made from; choose another name.</source>
        <translation>Файл CSV «%1» — это журнал, из которого он создаётся; выберите другое имя.</translation>
    </message>
</context>
<context>
    <name>TLogLoader</name>
    <message>
        <source>Error opening file!</source>
        <translation>Ошибка открытия файла!</translation>
    </message>
    <message>
        <source>The file is too large!</source>
        <translation>Файл слишком большой!</translation>
    </message>
    <message>
        <source>The file is empty: it holds no datalog!</source>
        <translation>Файл пуст: в нём нет журнала!</translation>
    </message>
</context>
<context>
    <name>TLogRecordDecoder</name>
    <message>
        <source>Press kPa</source>
        <translation>Давл. кПа</translation>
    </message>
    <message>
        <source>Temp C</source>
        <translation>Темп. °C</translation>
    </message>
    <message>
        <source>State CH4</source>
        <translation>Сост. CH4</translation>
    </message>
    <message>
        <source>State CO2</source>
        <translation>Сост. CO2</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Время работы</translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Ёмк.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>События</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <source>Battery empty</source>
        <translation>Батарея разряжена</translation>
    </message>
    <message>
        <source>Change settings</source>
        <translation>Изменение настроек</translation>
    </message>
    <message>
        <source>Flashlight ON</source>
        <translation>Фонарь вкл.</translation>
    </message>
    <message>
        <source>Flashlight OFF</source>
        <translation>Фонарь выкл.</translation>
    </message>
    <message>
        <source>Setting the time</source>
        <translation>Установка времени</translation>
    </message>
    <message>
        <source>Charge start</source>
        <translation>Начало заряда</translation>
    </message>
    <message>
        <source>Charge done</source>
        <translation>Заряд завершён</translation>
    </message>
    <message>
        <source>Charge break</source>
        <translation>Прерывание заряда</translation>
    </message>
    <message>
        <source>Switching on</source>
        <translation>Включение</translation>
    </message>
    <message>
        <source>Switching off</source>
        <translation>Выключение</translation>
    </message>
    <message>
        <source>Unlocking device</source>
        <translation>Разблокировка прибора</translation>
    </message>
    <message>
        <source>Invalid password</source>
        <translation>Неверный пароль</translation>
    </message>
    <message>
        <source>Changing the password</source>
        <translation>Смена пароля</translation>
    </message>
    <message>
        <source>Setting menu</source>
        <translation>Меню настроек</translation>
    </message>
    <message>
        <source>Connecting to a PC</source>
        <translation>Подключение к ПК</translation>
    </message>
    <message>
        <source>Calibration CH4</source>
        <translation>Калибровка CH4</translation>
    </message>
    <message>
        <source>Calibration CO2</source>
        <translation>Калибровка CO2</translation>
    </message>
    <message>
        <source>Calibration CO</source>
        <translation>Калибровка CO</translation>
    </message>
    <message>
        <source>Calibration O2</source>
        <translation>Калибровка O2</translation>
    </message>
    <message>
        <source>Change range</source>
        <translation>Смена диапазона</translation>
    </message>
    <message>
        <source>Change alarm CH4</source>
        <translation>Изменение порога CH4</translation>
    </message>
    <message>
        <source>Change alarm CO2</source>
        <translation>Изменение порога CO2</translation>
    </message>
    <message>
        <source>Change alarm CO</source>
        <translation>Изменение порога CO</translation>
    </message>
    <message>
        <source>Change alarm O2</source>
        <translation>Изменение порога O2</translation>
    </message>
    <message>
        <source>Change alarm H2S</source>
        <translation>Изменение порога H2S</translation>
    </message>
    <message>
        <source>Calibration H2S</source>
        <translation>Калибровка H2S</translation>
    </message>
    <message>
        <source>Sensors Zero Changed</source>
        <translation>Изменён ноль датчиков</translation>
    </message>
    <message>
        <source>Self-test </source>
        <translation>Самотест </translation>
    </message>
    <message>
        <source>Sharp change </source>
        <translation>Резкое изменение </translation>
    </message>
    <message>
        <source>Levels below </source>
        <translation>Ниже уровня </translation>
    </message>
    <message>
        <source>Non-static mode </source>
        <translation>Нестатический режим </translation>
    </message>
    <message>
        <source>Dynamic mode </source>
        <translation>Динамический режим </translation>
    </message>
    <message>
        <source>The sharp drop </source>
        <translation>Резкое падение </translation>
    </message>
    <message>
        <source>Exceeding the boundaries </source>
        <translation>Выход за границы </translation>
    </message>
    <message>
        <source>Failure </source>
        <translation>Отказ </translation>
    </message>
    <message>
        <source>Change gas settings from PC</source>
        <translation>Изменение настроек газов с ПК</translation>
    </message>
    <message>
        <source>Set range to LOW</source>
        <translation>Установлен диапазон НИЗКИЙ</translation>
    </message>
    <message>
        <source>Set range to HIGH</source>
        <translation>Установлен диапазон ВЫСОКИЙ</translation>
    </message>
    <message>
        <source>Entered: </source>
        <translation>Введено: </translation>
    </message>
    <message>
        <source> Cap: </source>
        <translation> Ёмк.: </translation>
    </message>
    <message>
        <source>   Volt: </source>
        <translation>   Напр.: </translation>
    </message>
    <message>
        <source>   Time: </source>
        <translation>   Время: </translation>
    </message>
    <message>
        <source>Meas: </source>
        <translation>Изм.: </translation>
    </message>
    <message>
        <source>  Point: </source>
        <translation>  Точка: </translation>
    </message>
    <message>
        <source>  Error!</source>
        <translation>  Ошибка!</translation>
    </message>
    <message>
        <source>Old: </source>
        <translation>Было: </translation>
    </message>
    <message>
        <source>    New: </source>
        <translation>    Стало: </translation>
    </message>
    <message>
        <source>Warning alarm </source>
        <translation>Предупредительный порог </translation>
    </message>
    <message>
        <source>Danger alarm </source>
        <translation>Аварийный порог </translation>
    </message>
</context>
<context>
    <name>TLogTab</name>
    <message>
        <source>&amp;Download</source>
        <translation>&amp;Загрузить</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Загрузить журнал</translation>
    </message>
    <message>
        <source>&amp;Erase</source>
        <translation>&amp;Стереть</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Стереть журнал</translation>
    </message>
    <message>
        <source> Download: </source>
        <translation> Загрузка: </translation>
    </message>
    <message>
        <source>Total blocks:</source>
        <translation>Всего блоков:</translation>
    </message>
    <message>
        <source>Block:</source>
        <translation>Блок:</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Начало:</translation>
    </message>
    <message>
        <source>Elapsed:</source>
        <translation>Прошло:</translation>
    </message>
    <message>
        <source>Remaining:</source>
        <translation>Осталось:</translation>
    </message>
    <message>
        <source>End:</source>
        <translation>Окончание:</translation>
    </message>
    <message>
        <source>A download is already running.</source>
        <translation>Загрузка уже выполняется.</translation>
    </message>
    <message>
        <source>The device is not connected.</source>
        <translation>Прибор не подключён.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>Не удалось создать папку «%1».</translation>
    </message>
    <message>
        <source>The download request could not be sent.</source>
        <translation>Не удалось отправить запрос на загрузку.</translation>
    </message>
    <message>
        <source>A download is running; erase it when it has finished.</source>
        <translation>Выполняется загрузка; сотрите журнал после её завершения.</translation>
    </message>
    <message>
        <source>Clear FLASH with datalog?</source>
        <translation>Очистить FLASH-память с журналом?</translation>
    </message>
    <message>
        <source>No block arrived, so no file was kept.</source>
        <translation>Ни один блок не поступил, поэтому файл не сохранён.</translation>
    </message>
    <message>
        <source>%1 of %2 blocks arrived and are kept in &quot;%3&quot;.</source>
        <translation>Получено %1 из %2 блоков, они сохранены в «%3».</translation>
    </message>
    <message>
        <source>The download stopped: no block arrived for %1 seconds.</source>
        <translation>Загрузка прервана: блоки не поступали %1 с.</translation>
    </message>
    <message>
        <source>The download stopped: the cradle was disconnected.</source>
        <translation>Загрузка прервана: док-станция отключена.</translation>
    </message>
    <message>
        <source>The download stopped. %1. %2 of %3 blocks arrived; nothing was kept.</source>
        <translation>Загрузка прервана. %1. Получено %2 из %3 блоков; ничего не сохранено.</translation>
    </message>
</context>
<context>
    <name>TLogUserForm</name>
    <message>
        <source>Show CH4</source>
        <translation>Показать CH4</translation>
    </message>
    <message>
        <source>Show CO2</source>
        <translation>Показать CO2</translation>
    </message>
    <message>
        <source>Show CO</source>
        <translation>Показать CO</translation>
    </message>
    <message>
        <source>Show O2</source>
        <translation>Показать O2</translation>
    </message>
    <message>
        <source>Show H2S</source>
        <translation>Показать H2S</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>F&amp;ilter</source>
        <translation>&amp;Фильтр</translation>
    </message>
    <message>
        <source>Apply filter</source>
        <translation>Применить фильтр</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Очистить</translation>
    </message>
    <message>
        <source>Clear markers</source>
        <translation>Снять отметки</translation>
    </message>
    <message>
        <source>&amp;Selected</source>
        <translation>&amp;Выделенные</translation>
    </message>
    <message>
        <source>Mark selected</source>
        <translation>Отметить выделенные</translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation>&amp;Первая</translation>
    </message>
    <message>
        <source>Mark first</source>
        <translation>Отметить первую</translation>
    </message>
    <message>
        <source>&amp;Last</source>
        <translation>Пос&amp;ледняя</translation>
    </message>
    <message>
        <source>Mark last</source>
        <translation>Отметить последнюю</translation>
    </message>
    <message>
        <source>C&amp;hart</source>
        <translation>&amp;График</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>График</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Экспорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source> Filter: </source>
        <translation> Фильтр: </translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Выделенные</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Первая</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Последняя</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Opening...</source>
        <translation>Открытие...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Datalog. Device №: </source>
        <translation>Журнал. Прибор №: </translation>
    </message>
    <message>
        <source>Filtering...</source>
        <translation>Фильтрация...</translation>
    </message>
    <message>
        <source>Display...</source>
        <translation>Отображение...</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Заряд</translation>
    </message>
    <message>
        <source>Power ON/OFF</source>
        <translation>Питание вкл./выкл.</translation>
    </message>
    <message>
        <source>Battery empty</source>
        <translation>Батарея разряжена</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Разблокировка</translation>
    </message>
    <message>
        <source>Flashlight</source>
        <translation>Фонарь</translation>
    </message>
    <message>
        <source>Invalid password</source>
        <translation>Неверный пароль</translation>
    </message>
    <message>
        <source>Setting menu</source>
        <translation>Меню настроек</translation>
    </message>
    <message>
        <source>Changing password</source>
        <translation>Смена пароля</translation>
    </message>
    <message>
        <source>Changing alarms</source>
        <translation>Изменение порогов</translation>
    </message>
    <message>
        <source>Changing range</source>
        <translation>Смена диапазона</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Установка времени</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Connecting to PC</source>
        <translation>Подключение к ПК</translation>
    </message>
    <message>
        <source>Change from PC</source>
        <translation>Изменение с ПК</translation>
    </message>
    <message>
        <source>Change gas settings from PC</source>
        <translation>Изменение настроек газов с ПК</translation>
    </message>
    <message>
        <source>This datalog holds no records: the detector&apos;s log was erased or never written.</source>
        <translation>В журнале нет записей: журнал прибора был очищен или ещё не записывался.</translation>
    </message>
    <message>
        <source>No record passes the filter.</source>
        <translation>Ни одна запись не проходит фильтр.</translation>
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
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>ULK datalog (*.ulk)</source>
        <translation>Журнал ULK (*.ulk)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Unable to create registry key Software\Embarcadero\Locales</source>
        <translation>Не удалось создать раздел реестра Software\Embarcadero\Locales</translation>
    </message>
    <message>
        <source>Unable to start %1%2 again.
The new language applies at the next start.</source>
        <translation>Не удалось перезапустить %1%2.
Новый язык будет применён при следующем запуске.</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Окно</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Каскадом</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Мозаикой</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>&amp;Следующее</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Предыдущее</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>Закрыть &amp;все</translation>
    </message>
    <message>
        <source>A download or a programming run is in progress. Changing the language restarts the program and stops it.
Change the language now?</source>
        <translation>Идёт загрузка журнала или программирование. Смена языка перезапускает программу и прерывает их.
Сменить язык сейчас?</translation>
    </message>
</context>
<context>
    <name>TPresetForm</name>
    <message>
        <source>The document has no root element</source>
        <translation>В документе нет корневого элемента</translation>
    </message>
    <message>
        <source>The file is larger than 1 MiB and is not a preset</source>
        <translation>Файл больше 1 МиБ и не является шаблоном</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Сохранить шаблон</translation>
    </message>
    <message>
        <source>Open preset</source>
        <translation>Открыть шаблон</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Шаблоны</translation>
    </message>
    <message>
        <source>Manufacturing</source>
        <translation>Производство</translation>
    </message>
    <message>
        <source>Gas settings</source>
        <translation>Настройки газов</translation>
    </message>
    <message>
        <source>Alarm1 Thresold</source>
        <translation>Порог 1</translation>
    </message>
    <message>
        <source>Alarm2 Thresold</source>
        <translation>Порог 2</translation>
    </message>
    <message>
        <source>Bias:</source>
        <translation>Смещение:</translation>
    </message>
    <message>
        <source>CH4</source>
        <translation>CH4</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Доп.</translation>
    </message>
    <message>
        <source>Bias Negative</source>
        <translation>Отриц.</translation>
    </message>
    <message>
        <source>CO</source>
        <translation>CO</translation>
    </message>
    <message>
        <source>O2</source>
        <translation>O2</translation>
    </message>
    <message>
        <source>H2S</source>
        <translation>H2S</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Польский</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>Log interval, sec.:</source>
        <translation>Интервал журнала, с:</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source> Manufacturing </source>
        <translation> Производство </translation>
    </message>
    <message>
        <source>Display Model 2</source>
        <translation>Дисплей модели 2</translation>
    </message>
    <message>
        <source>Set Battery Capacity 1850mAh</source>
        <translation>Установить ёмкость батареи 1850 мА·ч</translation>
    </message>
    <message>
        <source>CO-H2S Sensor Installed</source>
        <translation>Установлен датчик CO-H2S</translation>
    </message>
    <message>
        <source>Sensor Auto Zero</source>
        <translation>Автообнуление датчиков</translation>
    </message>
    <message>
        <source>autoincrement</source>
        <translation>автоувеличение</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Production date:</source>
        <translation>Дата выпуска:</translation>
    </message>
    <message>
        <source>Start № device:</source>
        <translation>Начальный № прибора:</translation>
    </message>
    <message>
        <source> Coef. O2</source>
        <translation> Коэффициенты O2</translation>
    </message>
    <message>
        <source>Set default O2 coef. (4OXV)</source>
        <translation>По умолч. O2 (4OXV)</translation>
    </message>
    <message>
        <source>Set default O2 coef. (O2-A3)</source>
        <translation>По умолч. O2 (O2-A3)</translation>
    </message>
    <message>
        <source>Set default O2 coef. (S+4OX)</source>
        <translation>По умолч. O2 (S+4OX)</translation>
    </message>
    <message>
        <source> Coef. CO</source>
        <translation> Коэффициенты CO</translation>
    </message>
    <message>
        <source>Set default CO coef. (COAF)</source>
        <translation>По умолч. CO (COAF)</translation>
    </message>
    <message>
        <source>Set default CO coef. (ZM+4CO)</source>
        <translation>По умолч. CO (ZM+4CO)</translation>
    </message>
    <message>
        <source>Set default CO coef. (ZM+4DT)</source>
        <translation>По умолч. CO (ZM+4DT)</translation>
    </message>
    <message>
        <source> Coef. H2S</source>
        <translation> Коэффициенты H2S</translation>
    </message>
    <message>
        <source>Set default H2S coef.  (ZM+4DT)</source>
        <translation>По умолч. H2S (ZM+4DT)</translation>
    </message>
    <message>
        <source> Coef. CHEM3</source>
        <translation> Коэффициенты CHEM3</translation>
    </message>
    <message>
        <source>&amp;Open preset</source>
        <translation>&amp;Открыть шаблон</translation>
    </message>
    <message>
        <source>&amp;Save preset</source>
        <translation>&amp;Сохранить шаблон</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Device removed</source>
        <translation>Прибор отключён</translation>
    </message>
    <message>
        <source>%1: no answer</source>
        <translation>%1: нет ответа</translation>
    </message>
    <message>
        <source>Set log period</source>
        <translation>Запись интервала журнала</translation>
    </message>
    <message>
        <source>Set language</source>
        <translation>Запись языка</translation>
    </message>
    <message>
        <source>Set production date</source>
        <translation>Запись даты выпуска</translation>
    </message>
    <message>
        <source>Set device №</source>
        <translation>Запись № прибора</translation>
    </message>
    <message>
        <source>Set gas sensors</source>
        <translation>Запись датчиков газа</translation>
    </message>
    <message>
        <source>Set coef. O2</source>
        <translation>Запись коэфф. O2</translation>
    </message>
    <message>
        <source>Set coef. CO</source>
        <translation>Запись коэфф. CO</translation>
    </message>
    <message>
        <source>Set coef. H2S</source>
        <translation>Запись коэфф. H2S</translation>
    </message>
    <message>
        <source>Set Coef. CHEM3</source>
        <translation>Запись коэфф. CHEM3</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Установка времени</translation>
    </message>
    <message>
        <source>Clear log</source>
        <translation>Очистка журнала</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Conversion error!</source>
        <translation>Ошибка преобразования!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Alarm2 threshold cannot be below Alarm1</source>
        <translation>Порог 2 не может быть ниже порога 1</translation>
    </message>
</context>
<context>
    <name>TSafeFile</name>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>Не удалось записать файл «%1»: %2</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TBattDbgTab</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Добавить</translation>
    </message>
    <message>
        <source>Add a table row at the next answer</source>
        <translation>Добавить строку таблицы при следующем ответе</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Очистить</translation>
    </message>
    <message>
        <source>Clear chart and table</source>
        <translation>Очистить график и таблицу</translation>
    </message>
    <message>
        <source>&amp;Get</source>
        <translation>&amp;Считать</translation>
    </message>
    <message>
        <source>Get values</source>
        <translation>Считать значения</translation>
    </message>
    <message>
        <source>&amp;Poll</source>
        <translation>О&amp;прос</translation>
    </message>
    <message>
        <source>Poll battery</source>
        <translation>Циклический опрос батареи</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>С&amp;топ</translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation>Остановить опрос</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Экспорт</translation>
    </message>
    <message>
        <source>Export the chart picture and the table</source>
        <translation>Экспорт изображения графика и таблицы</translation>
    </message>
    <message>
        <source>E&amp;xport Chart</source>
        <translation>Экспорт &amp;графика</translation>
    </message>
    <message>
        <source>Export the chart points</source>
        <translation>Экспорт точек графика</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TDbgSensorsTab</name>
    <message>
        <source>V. CO</source>
        <translation>Напр. CO</translation>
    </message>
    <message>
        <source>V. O2</source>
        <translation>Напр. O2</translation>
    </message>
    <message>
        <source>V. Temp</source>
        <translation>Напр. темп.</translation>
    </message>
    <message>
        <source>Temp</source>
        <translation>Темп.</translation>
    </message>
    <message>
        <source>mV.H2S</source>
        <translation>мВ H2S</translation>
    </message>
    <message>
        <source>Press, Pa</source>
        <translation>Давл., Па</translation>
    </message>
    <message>
        <source>V.CHEM3</source>
        <translation>Напр. CHEM3</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>Save chart points as CSV</source>
        <translation>Сохранить точки графика в CSV</translation>
    </message>
    <message>
        <source>Press:</source>
        <translation>Давл.:</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TLiveChart</name>
    <message>
        <source>Answers</source>
        <translation>Ответы</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Ответ %1</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TSensorCmdGroup</name>
    <message>
        <source> MIPEX</source>
        <translation> MIPEX</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Команда:</translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation>Ответ:</translation>
    </message>
    <message>
        <source>&amp;Cmd CH4</source>
        <translation>&amp;Команда CH4</translation>
    </message>
    <message>
        <source>Send a command to the sensor CH4</source>
        <translation>Отправить команду датчику CH4</translation>
    </message>
    <message>
        <source>C&amp;md CO2</source>
        <translation>Ко&amp;манда CO2</translation>
    </message>
    <message>
        <source>Send a command to the sensor CO2</source>
        <translation>Отправить команду датчику CO2</translation>
    </message>
    <message>
        <source>The command is longer than %1 characters and was not sent.</source>
        <translation>Команда длиннее %1 символов и не была отправлена.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TSensorsTab</name>
    <message>
        <source>CHEM3</source>
        <translation>CHEM3</translation>
    </message>
    <message>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
</context>
</TS>
