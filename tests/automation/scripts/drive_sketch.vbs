' Drives the sketch server as a script client does: by name, and with For Each over a collection.
' The exit code says which expectation failed; 0 when all held.
Option Explicit
Dim sketch, item, total, count
Set sketch = CreateObject("KxSketch.Sketch")
sketch.Name = "page one"
If sketch.Name <> "page one" Then WScript.Quit 2
If sketch.Add(20, 22) <> 42 Then WScript.Quit 3
If sketch.Items.Count <> 3 Then WScript.Quit 4
total = 0
count = 0
For Each item In sketch.Items
    total = total + item.Value
    count = count + 1
Next
If count <> 3 Or total <> 6 Then WScript.Quit 5
If sketch.Items(2).Value <> 2 Then WScript.Quit 6
WScript.Echo "sum " & total
WScript.Quit 0
