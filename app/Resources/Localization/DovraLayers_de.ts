<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="de_DE">
<context>
    <name>HMCanvasSizeDialog</name>
    <message>
        <source>Canvas Size</source>
        <translation>Arbeitsfläche</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Lock Proportions</source>
        <translation>Proportionen beibehalten</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>HMConfigDlg</name>
    <message>
        <source>Debug Dialog</source>
        <translation>Debug-Dialog</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HMConfigPane</name>
    <message>
        <source>FTPane</source>
        <translation>FTPane</translation>
    </message>
</context>
<context>
    <name>HMCustomSizesDialog</name>
    <message>
        <source>Custom Document Size Presets</source>
        <translation>Eigene Dokumentgrößen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source> copy</source>
        <translation> Kopie</translation>
    </message>
    <message>
        <source>Missing Values</source>
        <translation>Fehlende Werte</translation>
    </message>
    <message>
        <source>One or more values must be entered before exiting.</source>
        <translation>Vor dem Schließen müssen ein oder mehrere Werte eingegeben werden.</translation>
    </message>
    <message>
        <source>The preset name "%1" is a duplicate.  Please create unique preset name.</source>
        <translation>Der Vorgabenname „%1“ ist bereits vergeben.  Bitte geben Sie einen eindeutigen Vorgabennamen ein.</translation>
    </message>
</context>
<context>
    <name>HMDensityUnitComboBox</name>
    <message>
        <source>pixels/inch</source>
        <translation>Pixel/Zoll</translation>
    </message>
    <message>
        <source>pixels/cm</source>
        <translation>Pixel/cm</translation>
    </message>
</context>
<context>
    <name>HMFirstRunSpringboard</name>
    <message>
        <source>Getting Started</source>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-size:12pt; font-weight:600;"&gt;Edit a Single Photo&lt;/span&gt;&lt;br/&gt;Jump straight into editing a single photo.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-size:12pt; font-weight:600;"&gt;Ein einzelnes Foto bearbeiten&lt;/span&gt;&lt;br/&gt;Direkt mit der Bearbeitung eines einzelnen Fotos beginnen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Edit Photo</source>
        <translation>Foto bearbeiten</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align="center"&gt;&lt;a href="sample"&gt;&lt;span style=" font-size:12pt; text-decoration: underline; color:#0a7ffb;"&gt;Open Sample Photo&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align="center"&gt;&lt;a href="sample"&gt;&lt;span style=" font-size:12pt; text-decoration: underline; color:#0a7ffb;"&gt;Beispielfoto öffnen&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-size:12pt; font-weight:600;"&gt;Browse a Folder&lt;/span&gt;&lt;br/&gt;Browse to a folder for quick viewing, culling, and editing of your photos.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-size:12pt; font-weight:600;"&gt;Einen Ordner durchsuchen&lt;/span&gt;&lt;br/&gt;Einen Ordner öffnen, um Ihre Fotos schnell anzusehen, auszusortieren und zu bearbeiten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Browse Folder</source>
        <translation>Ordner durchsuchen</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-size:12pt; font-weight:600;"&gt;Catalog your Photos&lt;/span&gt;&lt;br/&gt;Experience everything Zelk Lumora offers by cataloging your photos.  Zelk will not move or hide your photos.  You can keep your photos organized and stored how you want and Zelk will keep track of them.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-size:12pt; font-weight:600;"&gt;Ihre Fotos katalogisieren&lt;/span&gt;&lt;br/&gt;Erleben Sie alles, was Zelk Lumora bietet, indem Sie Ihre Fotos katalogisieren.  Zelk verschiebt oder versteckt Ihre Fotos nicht.  Sie können Ihre Fotos ordnen und ablegen, wie Sie möchten, und Zelk behält den Überblick.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Create Catalog</source>
        <translation>Katalog erstellen</translation>
    </message>
    <message>
        <source>Resize Photo</source>
        <translation>Foto skalieren</translation>
    </message>
    <message>
        <source>Resize a Single Photo</source>
        <translation>Ein einzelnes Foto skalieren</translation>
    </message>
    <message>
        <source>Jump straight into editing a single photo.</source>
        <translation>Direkt mit der Bearbeitung eines einzelnen Fotos beginnen.</translation>
    </message>
    <message>
        <source>Catalog your Photos</source>
        <translation>Ihre Fotos katalogisieren</translation>
    </message>
    <message>
        <source>Experience everything %1 offers by cataloging your photos.  Zelk will not move or hide your photos.  You can keep your photos organized and stored how you want and Zelk will keep track of them.</source>
        <translation>Erleben Sie alles, was %1 bietet, indem Sie Ihre Fotos katalogisieren.  Zelk verschiebt oder versteckt Ihre Fotos nicht.  Sie können Ihre Fotos ordnen und ablegen, wie Sie möchten, und Zelk behält den Überblick.</translation>
    </message>
    <message>
        <source>Unable to Catalog Folder</source>
        <translation>Ordner kann nicht katalogisiert werden</translation>
    </message>
    <message>
        <source>This folder is either restricted or otherwise unable to be cataloged.  Please select another folder</source>
        <translation>Dieser Ordner ist gesperrt oder kann aus einem anderen Grund nicht katalogisiert werden.  Bitte wählen Sie einen anderen Ordner</translation>
    </message>
    <message>
        <source>Unable to Browse Folder</source>
        <translation>Ordner kann nicht durchsucht werden</translation>
    </message>
    <message>
        <source>This folder is unable to be browsed.  Please try again</source>
        <translation>Dieser Ordner kann nicht durchsucht werden.  Bitte versuchen Sie es erneut</translation>
    </message>
</context>
<context>
    <name>HMLearningHubDialog</name>
    <message>
        <source>Learning Hub</source>
        <translation>Lernzentrum</translation>
    </message>
    <message>
        <source>Show at Launch</source>
        <translation>Beim Start anzeigen</translation>
    </message>
</context>
<context>
    <name>HMPreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Scrolling Controls</source>
        <translation>Scrollverhalten</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Preview Background Color</source>
        <translation>Vorschauhintergrund</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Dark Gray</source>
        <translation>Dunkelgrau</translation>
    </message>
    <message>
        <source>Light Gray</source>
        <translation>Hellgrau</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Eigene...</translation>
    </message>
    <message>
        <source>Accent Color</source>
        <translation>Akzentfarbe</translation>
    </message>
    <message>
        <source>Application Language</source>
        <translation>Sprache der Anwendung</translation>
    </message>
    <message>
        <source>* The change will take effect after relaunch</source>
        <translation>* Die Änderung wird nach einem Neustart wirksam</translation>
    </message>
    <message>
        <source>Legacy Browse Tab</source>
        <translation>Alter Durchsuchen-Reiter</translation>
    </message>
    <message>
        <source>Show Folder Previews</source>
        <translation>Ordnervorschauen anzeigen</translation>
    </message>
    <message>
        <source>Check for Update on Launch</source>
        <translation>Beim Start nach Updates suchen</translation>
    </message>
    <message>
        <source>Open External Files in</source>
        <translation>Externe Dateien öffnen in</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Double-Click in Browse</source>
        <translation>Doppelklick beim Durchsuchen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Open in Edit</source>
        <translation>In Bearbeiten öffnen</translation>
    </message>
    <message>
        <source>Default Browse Location</source>
        <translation>Standardort zum Durchsuchen</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Portrait AI Default</source>
        <translation>Standard für Portrait AI</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Subtle</source>
        <translation>Dezent</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>Stark</translation>
    </message>
    <message>
        <source>Stelvo AI Default</source>
        <translation>Standard für Stelvo AI</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Enable Split Screen Compare when in Noise AI</source>
        <translation>Geteilten Vergleich in Noise AI einschalten</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>What to Edit</source>
        <translation>Was bearbeitet wird</translation>
    </message>
    <message>
        <source>These options are used when sending photos to an external editor.</source>
        <translation>Diese Optionen gelten, wenn Fotos an einen externen Editor gesendet werden.</translation>
    </message>
    <message>
        <source>File Format</source>
        <translation>Dateiformat</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Farbraum</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Bittiefe</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Show these options every time</source>
        <translation>Diese Optionen jedes Mal anzeigen</translation>
    </message>
    <message>
        <source>Sidecar Options</source>
        <translation>Begleitdateien</translation>
    </message>
    <message>
        <source>Save Zelk sidecar files for non-destructive edits and metadata</source>
        <translation>Zelk-Begleitdateien für nichtdestruktive Bearbeitungen und Metadaten speichern</translation>
    </message>
    <message>
        <source>RAW+JPG</source>
        <translation>RAW+JPG</translation>
    </message>
    <message>
        <source>Treat RAW+JPG Pairs as a Single Photo</source>
        <translation>RAW+JPG-Paare als ein Foto behandeln</translation>
    </message>
    <message>
        <source>Default Processing</source>
        <translation>Standardverarbeitung</translation>
    </message>
    <message>
        <source>Apply Lens Correction Automatically to Raw Photos</source>
        <translation>Objektivkorrektur automatisch auf Raw-Fotos anwenden</translation>
    </message>
    <message>
        <source>Disables automatic adjustments to match in-camera processing</source>
        <translation>Schaltet die automatische Angleichung an die Verarbeitung in der Kamera aus</translation>
    </message>
    <message>
        <source>Disable Base Corrections on Raw Photos</source>
        <translation>Grundkorrekturen für Raw-Fotos ausschalten</translation>
    </message>
    <message>
        <source>Plug-ins</source>
        <translation>Plug-ins</translation>
    </message>
    <message>
        <source>Leave "%1" Open when Done</source>
        <translation>„%1“ nach Abschluss geöffnet lassen</translation>
    </message>
    <message>
        <source>Photoshop</source>
        <translation>Photoshop</translation>
    </message>
    <message>
        <source>Apply Results to</source>
        <translation>Ergebnis anwenden auf</translation>
    </message>
    <message>
        <source>Current Layer</source>
        <translation>Aktuelle Ebene</translation>
    </message>
    <message>
        <source>Copy of the Current Layer</source>
        <translation>Kopie der aktuellen Ebene</translation>
    </message>
    <message>
        <source>Start with the Last Used Settings</source>
        <translation>Mit den zuletzt verwendeten Einstellungen beginnen</translation>
    </message>
    <message>
        <source>Lightroom</source>
        <translation>Lightroom</translation>
    </message>
    <message>
        <source>File Type</source>
        <translation>Dateityp</translation>
    </message>
    <message>
        <source>sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>Adobe RGB 1998</source>
        <translation>Adobe RGB 1998</translation>
    </message>
    <message>
        <source>ProPhotoRGB</source>
        <translation>ProPhotoRGB</translation>
    </message>
    <message>
        <source>8-bit</source>
        <translation>8 Bit</translation>
    </message>
    <message>
        <source>16-bit</source>
        <translation>16 Bit</translation>
    </message>
    <message>
        <source>pixels/inch</source>
        <translation>Pixel/Zoll</translation>
    </message>
    <message>
        <source>pixels/cm</source>
        <translation>Pixel/cm</translation>
    </message>
    <message>
        <source>Stack with Original</source>
        <translation>Mit Original stapeln</translation>
    </message>
    <message>
        <source>Use Original for Single PSDs</source>
        <translation>Original für einzelne PSDs verwenden</translation>
    </message>
    <message>
        <source>Ask Every Time</source>
        <translation>Jedes Mal fragen</translation>
    </message>
    <message>
        <source>Apple Photos</source>
        <translation>Apple Fotos</translation>
    </message>
    <message>
        <source>Enable Helper</source>
        <translation>Helfer einschalten</translation>
    </message>
    <message>
        <source>Third-party Plugins</source>
        <translation>Plug-ins anderer Hersteller</translation>
    </message>
    <message>
        <source>Open Default Folder</source>
        <translation>Standardordner öffnen</translation>
    </message>
    <message>
        <source>Secondary Plugin Folder</source>
        <translation>Zweiter Plug-in-Ordner</translation>
    </message>
    <message>
        <source>No Path Set</source>
        <translation>Kein Pfad festgelegt</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>AI Processor</source>
        <translation>KI-Prozessor</translation>
    </message>
    <message>
        <source>Memory Usage</source>
        <translation>Speichernutzung</translation>
    </message>
    <message>
        <source>System Usage:</source>
        <translation>Systemnutzung:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>VRAM Usage:  </source>
        <translation>VRAM-Nutzung:  </translation>
    </message>
    <message>
        <source>Process 8-bit images in 16-bit</source>
        <translation>8-Bit-Bilder in 16 Bit verarbeiten</translation>
    </message>
    <message>
        <source>Scratch Folder Location</source>
        <translation>Ort des Arbeitsordners</translation>
    </message>
    <message>
        <source>Move...</source>
        <translation>Verschieben...</translation>
    </message>
    <message>
        <source>Browse Cache</source>
        <translation>Durchsuchen-Cache</translation>
    </message>
    <message>
        <source>Cache Size</source>
        <translation>Cachegröße</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Leistung</translation>
    </message>
    <message>
        <source>Video Card Strength</source>
        <translation>Grafikkartenleistung</translation>
    </message>
    <message>
        <source>Adjust the balance between responsiveness and accuracy of the previewer</source>
        <translation>Das Verhältnis zwischen Reaktionszeit und Genauigkeit der Vorschau einstellen</translation>
    </message>
    <message>
        <source>Fast Panning</source>
        <translation>Schnelles Verschieben</translation>
    </message>
    <message>
        <source>Fast Preview</source>
        <translation>Schnelle Vorschau</translation>
    </message>
    <message>
        <source>GPU Render</source>
        <translation>GPU-Berechnung</translation>
    </message>
    <message>
        <source>Lightroom Migration Cache</source>
        <translation>Lightroom-Migrationscache</translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation>Cache leeren</translation>
    </message>
    <message>
        <source>Zelk Sync</source>
        <translation>Zelk Sync</translation>
    </message>
    <message>
        <source>Image Size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>2X</source>
        <translation>2X</translation>
    </message>
    <message>
        <source>Only publish RAW photo for RAW+JPG pairs</source>
        <translation>Bei RAW+JPG-Paaren nur das RAW-Foto veröffentlichen</translation>
    </message>
    <message>
        <source>Sync presets</source>
        <translation>Vorgaben synchronisieren</translation>
    </message>
    <message>
        <source>Computer Name</source>
        <translation>Computername</translation>
    </message>
    <message>
        <source>Reset %1</source>
        <translation>%1 zurücksetzen</translation>
    </message>
    <message>
        <source>Auto Mark</source>
        <translation>Automatisch markieren</translation>
    </message>
    <message>
        <source>Keyword AI</source>
        <translation>Stichwort-KI</translation>
    </message>
    <message>
        <source>Keyword AI scans your photos for scene and object classification as well as location look-up. Analysis is performed locally, no photos are uploaded to the internet.</source>
        <translation>Die Stichwort-KI untersucht Ihre Fotos auf Szenen und Objekte und bestimmt Orte. Die Analyse läuft lokal, es werden keine Fotos ins Internet hochgeladen.</translation>
    </message>
    <message>
        <source>Scan Cataloged Folders with Keyword AI</source>
        <translation>Katalogisierte Ordner mit der Stichwort-KI untersuchen</translation>
    </message>
    <message>
        <source>What to Scan</source>
        <translation>Was untersucht wird</translation>
    </message>
    <message>
        <source>Look-up Location on Photos with GPS Metadata</source>
        <translation>Ort bei Fotos mit GPS-Metadaten bestimmen</translation>
    </message>
    <message>
        <source>Add Season and Time of Day</source>
        <translation>Jahres- und Tageszeit hinzufügen</translation>
    </message>
    <message>
        <source>Home Hemisphere</source>
        <translation>Heimatliche Halbkugel</translation>
    </message>
    <message>
        <source>Northern</source>
        <translation>Nördliche</translation>
    </message>
    <message>
        <source>Southern</source>
        <translation>Südliche</translation>
    </message>
    <message>
        <source>Photographic Properties</source>
        <translation>Fotografische Eigenschaften</translation>
    </message>
    <message>
        <source>Histogram Properties</source>
        <translation>Histogramm-Eigenschaften</translation>
    </message>
    <message>
        <source>Find Faces in Photos</source>
        <translation>Gesichter in Fotos finden</translation>
    </message>
    <message>
        <source>Estimate Age</source>
        <translation>Alter schätzen</translation>
    </message>
    <message>
        <source>Estimate Gender</source>
        <translation>Geschlecht schätzen</translation>
    </message>
    <message>
        <source>Detect Objects and Regions</source>
        <translation>Objekte und Bereiche erkennen</translation>
    </message>
    <message>
        <source>Folder Names</source>
        <translation>Ordnernamen</translation>
    </message>
    <message>
        <source>Adding &amp;&amp; Sync</source>
        <translation>Hinzufügen &amp;&amp; Synchronisieren</translation>
    </message>
    <message>
        <source>Add Related Terms</source>
        <translation>Verwandte Begriffe hinzufügen</translation>
    </message>
    <message>
        <source>Automatically Add Results to Standard Keywords</source>
        <translation>Ergebnisse automatisch zu den Stichwörtern hinzufügen</translation>
    </message>
    <message>
        <source>Sync Keyword AI Results with Zelk Cloud Sync</source>
        <translation>Ergebnisse der Stichwort-KI mit Zelk Cloud Sync synchronisieren</translation>
    </message>
    <message>
        <source>GPU</source>
        <translation>GPU</translation>
    </message>
    <message>
        <source>Quick Export</source>
        <translation>Schnellexport</translation>
    </message>
    <message>
        <source>Vulkan</source>
        <translation>Vulkan</translation>
    </message>
    <message>
        <source>OpenGL</source>
        <translation>OpenGL</translation>
    </message>
    <message>
        <source>OpenGL Spirv</source>
        <translation>OpenGL Spirv</translation>
    </message>
    <message>
        <source>Preset Browser</source>
        <translation>Vorgabenübersicht</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinesisch</translation>
    </message>
    <message>
        <source>(Default Location)</source>
        <translation>(Standardort)</translation>
    </message>
    <message>
        <source>The resolution must be equal to or greater than 72 ppi.</source>
        <translation>Die Auflösung muss mindestens 72 ppi betragen.</translation>
    </message>
    <message>
        <source>The resolution must be equal to or greater than 28 ppc.</source>
        <translation>Die Auflösung muss mindestens 28 ppc betragen.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Preview Zoom</source>
        <translation>Vorschau zoomen</translation>
    </message>
    <message>
        <source>Preview Pan</source>
        <translation>Vorschau verschieben</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Pinselgröße</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Default Photo Location</source>
        <translation>Standardort für Fotos</translation>
    </message>
    <message>
        <source> The memory cache path doesn't exist.  The default cache location is used.</source>
        <translation> Der Pfad des Arbeitsspeichercaches existiert nicht.  Der Standardort wird verwendet.</translation>
    </message>
    <message>
        <source>Memory Cache Location</source>
        <translation>Ort des Arbeitsspeichercaches</translation>
    </message>
    <message>
        <source>The selected location is not writable.  The default location is used.</source>
        <translation>Der gewählte Ort ist nicht beschreibbar.  Der Standardort wird verwendet.</translation>
    </message>
    <message>
        <source>The selected location must have at least 2GB of free space.  The default location is used.</source>
        <translation>Der gewählte Ort muss mindestens 2 GB freien Speicher haben.  Der Standardort wird verwendet.</translation>
    </message>
    <message>
        <source> * The change will take effect after relaunch</source>
        <translation> * Die Änderung wird nach einem Neustart wirksam</translation>
    </message>
    <message>
        <source>Choose a secondary folder</source>
        <translation>Einen zweiten Ordner wählen</translation>
    </message>
    <message>
        <source>Set Third-party search path</source>
        <translation>Suchpfad für Plug-ins anderer Hersteller festlegen</translation>
    </message>
    <message>
        <source>You will need to quit and relaunch for the new plugins in the directory to be recognized.</source>
        <translation>Beenden Sie das Programm und starten Sie es neu, damit die neuen Plug-ins im Ordner erkannt werden.</translation>
    </message>
    <message>
        <source>%1 Default</source>
        <translation>Standard für %1</translation>
    </message>
    <message>
        <source>PPI</source>
        <translation>PPI</translation>
    </message>
    <message>
        <source>PPC</source>
        <translation>PPC</translation>
    </message>
    <message>
        <source>PSD (Supports Layers)</source>
        <translation>PSD (mit Ebenen)</translation>
    </message>
    <message>
        <source>TIFF (No Layers)</source>
        <translation>TIFF (ohne Ebenen)</translation>
    </message>
    <message>
        <source>JPEG (No Layers)</source>
        <translation>JPEG (ohne Ebenen)</translation>
    </message>
    <message>
        <source>PSD (Supports Layers, Default)</source>
        <translation>PSD (mit Ebenen, Standard)</translation>
    </message>
    <message>
        <source>Same as Source (PSD for Raw)</source>
        <translation>Wie die Quelle (PSD für Raw)</translation>
    </message>
    <message>
        <source>Smart Photo PSD</source>
        <translation>Smart-Foto-PSD</translation>
    </message>
    <message>
        <source>DNG (No Layers)</source>
        <translation>DNG (ohne Ebenen)</translation>
    </message>
    <message>
        <source>Scans photos in your cataloged folders to extract AI Keywords based on your What to Scan settings below.</source>
        <translation>Untersucht Fotos in Ihren katalogisierten Ordnern und gewinnt KI-Stichwörter nach den Einstellungen unter „Was untersucht wird“.</translation>
    </message>
    <message>
        <source>Keyword AI results will be viewable, searchable, and editable on other devices on your account.</source>
        <translation>Die Ergebnisse der Stichwort-KI können auf anderen Geräten Ihres Kontos angesehen, durchsucht und bearbeitet werden.</translation>
    </message>
    <message>
        <source>For photos with GPS metadata, we can find the city, state/province, and the country as well as points of interest.</source>
        <translation>Bei Fotos mit GPS-Metadaten werden Stadt, Bundesland/Provinz und Land sowie Sehenswürdigkeiten bestimmt.</translation>
    </message>
    <message>
        <source>Determines the relative time of day such as morning or evening and the season.</source>
        <translation>Bestimmt die ungefähre Tageszeit, etwa Morgen oder Abend, und die Jahreszeit.</translation>
    </message>
    <message>
        <source>For photos without GPS metadata, this option is used to determine the season.</source>
        <translation>Bei Fotos ohne GPS-Metadaten bestimmt diese Option die Jahreszeit.</translation>
    </message>
    <message>
        <source>Adds AI Keywords for the settings and filters used as well as they class of camera, lens, and exposure.</source>
        <translation>Fügt KI-Stichwörter für die verwendeten Einstellungen und Filter sowie für die Art von Kamera, Objektiv und Belichtung hinzu.</translation>
    </message>
    <message>
        <source>Finds large faces and can classify each faces age and gender.</source>
        <translation>Findet große Gesichter und kann Alter und Geschlecht jedes Gesichts einordnen.</translation>
    </message>
    <message>
        <source>Adds AI Keywords for the key, contrast, and predominant colors.</source>
        <translation>Fügt KI-Stichwörter für Tonlage, Kontrast und vorherrschende Farben hinzu.</translation>
    </message>
    <message>
        <source>Finds objects in your photos like people and animals as well as regions like the sky, water, trees, etc.</source>
        <translation>Findet Objekte wie Menschen und Tiere sowie Bereiche wie Himmel, Wasser, Bäume usw. in Ihren Fotos.</translation>
    </message>
    <message>
        <source>Adds the containing folder name as an AI Keyword. This is often a job, event, or subject.</source>
        <translation>Fügt den Namen des Ordners als KI-Stichwort hinzu. Das ist oft ein Auftrag, ein Ereignis oder ein Thema.</translation>
    </message>
    <message>
        <source>Automatically adds AI Keywords to the keywords. Note, once added to keywords, changing these settings will not change them.</source>
        <translation>Fügt KI-Stichwörter automatisch zu den Stichwörtern hinzu. Einmal hinzugefügt, ändern sie sich durch diese Einstellungen nicht mehr.</translation>
    </message>
</context>
<context>
    <name>HMSizeUnitComboBox</name>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
</context>
<context>
    <name>KTZCropPresets</name>
    <message>
        <source>Freeform</source>
        <translation>Freiform</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>ratio</source>
        <translation>Seitenverhältnis</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>Lavendel</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Light Orange</source>
        <translation>Hellorange</translation>
    </message>
    <message>
        <source>Light Blue</source>
        <translation>Hellblau</translation>
    </message>
    <message>
        <source>Light Red</source>
        <translation>Hellrot</translation>
    </message>
    <message>
        <source>Light Green</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Light Yellow</source>
        <translation>Hellgelb</translation>
    </message>
    <message>
        <source>Light Pink</source>
        <translation>Hellpink</translation>
    </message>
    <message>
        <source>Light Lavender</source>
        <translation>Helllavendel</translation>
    </message>
    <message>
        <source>Light Silver</source>
        <translation>Hellsilber</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
</context>
<context>
    <name>BLView</name>
    <message>
        <source>Show in File Manager</source>
        <translation>In Dateiverwaltung anzeigen</translation>
    </message>
    <message>
        <source>Delete Photo</source>
        <translation>Foto löschen</translation>
    </message>
    <message>
        <source>File not found &apos;%1&apos;</source>
        <translation>Datei nicht gefunden: „%1“</translation>
    </message>
    <message>
        <source>Retouch a Portrait</source>
        <translation>Ein Porträt retuschieren</translation>
    </message>
    <message>
        <source>Select a photo with prominent faces to get started.</source>
        <translation>Wählen Sie zum Beginnen ein Foto mit gut sichtbaren Gesichtern.</translation>
    </message>
    <message>
        <source>Open Photos...</source>
        <translation>Fotos öffnen...</translation>
    </message>
    <message>
        <source>Open Sample Photo...</source>
        <translation>Beispielfoto öffnen...</translation>
    </message>
    <message>
        <source>Batch Process</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Automatically retouch every face in an entire shoot.  Just select the folder where the photos live.</source>
        <translation>Jedes Gesicht eines ganzen Shootings automatisch retuschieren.  Wählen Sie einfach den Ordner mit den Fotos.</translation>
    </message>
    <message>
        <source>Batch Process...</source>
        <translation>Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>Create an HDR</source>
        <translation>Ein HDR erstellen</translation>
    </message>
    <message>
        <source>Select an exposure-bracketed series of photos to create a new HDR photo.</source>
        <translation>Wählen Sie eine Belichtungsreihe, um ein neues HDR-Foto zu erstellen.</translation>
    </message>
    <message>
        <source>Automatically create new HDR photos from an entire shoot. Just put each exposure-bracketed series into sub-folders.</source>
        <translation>Aus einem ganzen Shooting automatisch neue HDR-Fotos erstellen. Legen Sie einfach jede Belichtungsreihe in einen eigenen Unterordner.</translation>
    </message>
    <message>
        <source>Edit a Single Photo</source>
        <translation>Ein einzelnes Foto bearbeiten</translation>
    </message>
    <message>
        <source>Jump straight into editing a single photo.</source>
        <translation>Direkt mit der Bearbeitung eines einzelnen Fotos beginnen.</translation>
    </message>
    <message>
        <source>Edit Photo</source>
        <translation>Foto bearbeiten</translation>
    </message>
    <message>
        <source>Open Files or Folders</source>
        <translation>Dateien oder Ordner öffnen</translation>
    </message>
    <message>
        <source>Drag and drop files or folders here to get started, or press the Open Photos button.</source>
        <translation>Ziehen Sie zum Beginnen Dateien oder Ordner hierher oder klicken Sie auf „Fotos öffnen“.</translation>
    </message>
    <message>
        <source>Swap a Sky</source>
        <translation>Einen Himmel austauschen</translation>
    </message>
    <message>
        <source>Select a photo to get started.</source>
        <translation>Wählen Sie zum Beginnen ein Foto.</translation>
    </message>
    <message>
        <source>Recent Photos</source>
        <translation>Zuletzt verwendete Fotos</translation>
    </message>
</context>
<context>
    <name>BLPlugin</name>
    <message>
        <source>Browse Light</source>
        <translation>Browse Light</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Batch Portrait...</source>
        <translation>Porträt-Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>Batch HDR...</source>
        <translation>HDR-Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Learning Hub...</source>
        <translation>Lernzentrum...</translation>
    </message>
    <message>
        <source>%1 Online Help...</source>
        <translation>%1 Online-Hilfe...</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>Video-Tutorials</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Provide Feedback...</source>
        <translation>Feedback geben...</translation>
    </message>
    <message>
        <source>Help Improve Zelk Products...</source>
        <translation>Helfen Sie, Zelk-Produkte zu verbessern...</translation>
    </message>
    <message>
        <source>Show Zelk Log</source>
        <translation>Zelk-Protokoll anzeigen</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>BLCtrlr</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
</TS>